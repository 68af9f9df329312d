// A small terminal for the tests: it takes the bytes the screen writer
// sends and keeps the cells they leave, as xterm does (the cursor waits at
// the last column until the next glyph wraps it, erasing starts at the
// cursor's cell). Any control the writer is not meant to send is recorded
// as an error instead of being guessed at.
#pragma once

#include "terminal/ScreenImage.h"

#include <string>
#include <string_view>
#include <vector>

namespace glimtest {

class TerminalModel {
public:
    TerminalModel(int rows, int columns, char16_t fill = u' ');

    void Feed(std::string_view bytes);

    // The screen as an image of the same size: each glyph as the character
    // of code page 437 it stands for.
    glim::ScreenImage Screen();
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    void Print(char16_t glyph);
    void LineFeed();
    std::size_t Sequence(std::string_view rest);
    void Control(char final, const std::vector<int>& params, bool privateMode);
    void Erase(int fromRow, int fromColumn, int toRow);

    int rows_;
    int columns_;
    std::vector<std::u16string> cells_;
    int row_ = 0;
    int column_ = 0;
    bool wrapPending_ = false;
    std::vector<std::string> errors_;
};

} // namespace glimtest

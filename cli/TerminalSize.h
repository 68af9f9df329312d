// The size of the terminal a descriptor writes to.
#pragma once

#include <optional>

namespace glimcli {

struct TerminalSize {
    int rows;
    int columns;
    // The text area's size in pixels, where the terminal tells it (xterm
    // does); 0 where it does not.
    int pixelHeight = 0;
    int pixelWidth = 0;
};

// What a program assumes when the terminal does not say.
inline constexpr TerminalSize kDefaultTerminalSize{24, 80};

// The size the terminal reports (0 where it does not know), or nothing when
// fd is no terminal.
std::optional<TerminalSize> QueryTerminalSize(int fd) noexcept;

} // namespace glimcli

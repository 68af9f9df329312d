// A window for the player made of plain fields: it answers dialogs from
// queues and logs what the player asked of it. Frames and folders are real
// files: the player reads and lists them itself.
#pragma once

#include "base/CellColours.h"
#include "player/IPlayerWindow.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace glimtest {

class FakePlayerWindow : public glim::IPlayerWindow {
public:
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<glim::TFontSpec>> fontAnswers;

    // The window as the user sees it.
    std::string label = "...";
    std::optional<glim::ColourGrid> labelColours;
    std::string caption = "Zarnop : Glimtrace";
    glim::TFontSpec font{"DejaVu Sans Mono", 8};
    int outerWidth = 374;
    int trackPosition = 50;
    int trackWidth = 345;
    std::string trackHint;
    bool timerEnabled = false;
    int timerInterval = 50;

    // What the player asked for.
    std::vector<std::string> captions;
    std::vector<std::string> labels; // each frame shown, in order
    std::vector<glim::TFontSpec> fontDialogGiven;

    void ShowFrame(const std::string& frameText, std::optional<glim::ColourGrid> colours) override
    {
        label = frameText;
        labelColours = std::move(colours);
        labels.push_back(frameText);
    }
    glim::TFontSpec LabelFont() const override { return font; }
    void SetLabelFont(const glim::TFontSpec& f) override { font = f; }
    void SetCaption(const std::string& c) override
    {
        caption = c;
        captions.push_back(c);
    }
    int OuterWidth() const override { return outerWidth; }
    int TrackBarPosition() const override { return trackPosition; }
    void SetTrackBarWidth(int width) override { trackWidth = width; }
    void SetTrackBarHint(const std::string& hint) override { trackHint = hint; }
    bool TimerEnabled() const override { return timerEnabled; }
    void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    void SetTimerInterval(int milliseconds) override { timerInterval = milliseconds; }

    std::optional<std::string> ExecuteOpenDialog() override { return Next(openAnswers); }
    std::optional<glim::TFontSpec> ExecuteFontDialog(const glim::TFontSpec& initial) override
    {
        fontDialogGiven.push_back(initial);
        return Next(fontAnswers);
    }

private:
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty())
            return std::nullopt; // an unscripted dialog is cancelled
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace glimtest

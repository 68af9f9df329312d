// A window for the player made of plain fields: it answers dialogs from
// queues, lists folders and reads frames from maps, and logs what the player
// asked of it.
#pragma once

#include "base/Errors.h"
#include "player/IPlayerWindow.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glimtest {

class FakePlayerWindow : public glim::IPlayerWindow {
public:
    // The "file system": folder -> number of "*.frm" names listed there, and
    // full path -> frame text. Anything absent fails as a missing file does.
    std::map<std::string, int32_t> folders;
    std::map<std::string, std::string> frames;
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<glim::TFontSpec>> fontAnswers;

    // The window as the user sees it.
    std::string label = "...";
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
    std::vector<std::string> reads;
    std::vector<std::string> listed;
    std::vector<glim::TFontSpec> fontDialogGiven;

    void SetLabelText(const std::string& frameText) override { label = frameText; }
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

    void ListFrameFolder(const std::string& folder) override
    {
        listed.push_back(folder);
        const auto it = folders.find(folder);
        if (it == folders.end())
            throw glim::EInOutError(glim::EInOutError::FileNotFound);
        listCount_ = it->second;
    }
    int32_t FrameListCount() const override { return listCount_; }

    std::string ReadFrame(const std::string& path) override
    {
        reads.push_back(path);
        const auto it = frames.find(path);
        if (it == frames.end())
            throw glim::EInOutError(glim::EInOutError::FileNotFound);
        return it->second;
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

    int32_t listCount_ = 0;
};

} // namespace glimtest

// A window for the batch run made of plain fields: the picture dialog answers
// from a queue, the pump runs the commands scripted for its n-th call, and
// every request is logged in order.
#pragma once

#include "batch/IBatchWindow.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glimtest {

class FakeBatchWindow : public glim::IBatchWindow {
public:
    std::deque<std::optional<std::string>> dialogAnswers; // empty: the dialog is cancelled
    // Commands the user chose while the run was busy, handled at the pump
    // with this number (counted from 1 over the window's life).
    std::map<int, std::function<void()>> atPump;

    bool timerEnabled = true;
    std::string caption = "Zarnop : Glimtrace";
    std::string status;
    int pumps = 0;
    // "timer:on|off", "dialog", "caption:TEXT", "pump", "status:TEXT".
    std::vector<std::string> log;
    std::vector<std::string> captions;
    std::vector<std::string> statuses;

    void SetCaption(const std::string& text) override
    {
        caption = text;
        captions.push_back(text);
        log.push_back("caption:" + text);
    }
    void SetTimerEnabled(bool enabled) override
    {
        timerEnabled = enabled;
        log.push_back(enabled ? "timer:on" : "timer:off");
    }
    std::optional<std::string> ExecuteOpenPictureDialog() override
    {
        log.push_back("dialog");
        if (dialogAnswers.empty())
            return std::nullopt;
        auto answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
    void ProcessMessages() override
    {
        log.push_back("pump");
        const auto it = atPump.find(++pumps);
        if (it == atPump.end())
            return;
        // Taken out first: the command may start a run that pumps again.
        const std::function<void()> command = std::move(it->second);
        atPump.erase(it);
        command();
    }
    void SetStatusText(const std::string& text) override
    {
        status = text;
        statuses.push_back(text);
        log.push_back("status:" + text);
    }
};

} // namespace glimtest

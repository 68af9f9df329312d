// What a batch conversion run needs of its window. The window implements
// it; tests implement it with a fake.
#pragma once

#include <optional>
#include <string>

namespace glim {

class IBatchWindow {
public:
    virtual ~IBatchWindow() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    // dlgOpenPic1: the chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::string> ExecuteOpenPictureDialog() = 0;
    // Handles every pending event, then returns (commands such as Cancel
    // Convert run here).
    virtual void ProcessMessages() = 0;
    // Text of the status bar's first panel.
    virtual void SetStatusText(const std::string& text) = 0;
};

} // namespace glim

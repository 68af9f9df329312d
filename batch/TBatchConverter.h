// The batch conversion run: every "*.bmp" picture of a folder becomes one
// frame file n.frm in that folder, numbered in listing order. It reaches the
// window only through IBatchWindow, so the window, the command line and the
// tests drive the same run.
#pragma once

#include "batch/IBatchWindow.h"
#include "converter/TAsciiArt.h"
#include "frames/TFileList.h"
#include "player/SharedState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace glim {

// The window caption while a run converts: this, then the picture's number.
inline constexpr std::string_view kImageCaptionPrefix = "Zarnop : Glimtrace _ Image : ";
// The status text after the last picture of a run.
inline constexpr std::string_view kConvertCompleteStatus = "Complete.";
// The mask of the picture list (fllst2).
inline constexpr std::string_view kPictureMask = "*.bmp";

// How a run ended when it raised nothing. The window ignores it; the command
// line turns it into its exit status.
enum class BatchOutcome {
    DialogCancelled, // the picture dialog was cancelled
    NoPictures,      // the folder holds no "*.bmp" file
    Cancelled,       // Cancel Convert was handled at a pump
    Complete,        // every picture was written, "Complete." shown
};

// The picture about to be loaded: number (from 1) of count, its bare name
// and the run's picture folder.
struct PictureProgress {
    int32_t Number;
    int32_t Count;
    const std::string& Name;
    const std::string& Folder;
};

class TBatchConverter {
public:
    // pictureList is the window's fllst2 (mask "*.bmp"); converter is its
    // AsciiArt1. All four outlive the converter object.
    TBatchConverter(IBatchWindow& window, SharedState& state, TAsciiArt& converter,
                    TFileList& pictureList) noexcept;

    // Stops the player, asks for a picture and converts every picture of its
    // folder. Any error ends the run where it stands and propagates: the
    // frames written before stay, no "Complete." is shown, the caption keeps
    // the failing number and Converting stays true. Re-entrant: a run started
    // at the pump goes to its end, then this run goes on with its own folder
    // and names.
    BatchOutcome ConvertPictures1Click();
    // Makes the running conversion stop at its next pump.
    void CancelConvert1Click() noexcept;

    // Told of each picture right before it is loaded (after the pump and the
    // cancel test); the command line shows progress with it.
    using PictureHook = std::function<void(const PictureProgress&)>;
    void SetPictureHook(PictureHook hook);

private:
    void ConvertPicture(const std::string& folder, const std::string& name, int32_t n);

    IBatchWindow& window_;
    SharedState& state_;
    TAsciiArt& converter_;
    TFileList& pictureList_;
    PictureHook pictureHook_;
};

} // namespace glim

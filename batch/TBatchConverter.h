// Convert Pictures in the window: the player stops, the picture dialog picks
// a folder, and every "*.bmp" picture of it becomes one frame file n.frm
// there, numbered in listing order, through the same PictureRun the command
// line uses. It reaches the window only through IBatchWindow.
#pragma once

#include "batch/IBatchWindow.h"
#include "batch/PictureRun.h"
#include "converter/TAsciiArt.h"
#include "frames/TFileList.h"
#include "batch/TQualitySetting.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace glim {

// The window caption while a run converts: this, then the picture's number.
inline constexpr std::string_view kImageCaptionPrefix = "Zarnop : Glimtrace _ Image : ";
// The status text after the last picture of a run.
inline constexpr std::string_view kConvertCompleteStatus = "Complete.";
// The mask of the picture list (fllst2).
inline constexpr std::string_view kPictureMask = "*.bmp";

class TBatchConverter {
public:
    // pictureList is the window's fllst2 (mask "*.bmp"); converter is its
    // AsciiArt1; quality the setting the run converts with. All four outlive
    // the converter object.
    TBatchConverter(IBatchWindow& window, const TQualitySetting& quality, TAsciiArt& converter,
                    TFileList& pictureList);

    // Stops the player, asks for a picture and converts every picture of its
    // folder. Any error ends the run where it stands and propagates: the
    // frames written before stay, no "Complete." is shown, the caption keeps
    // the failing number and Converting() stays true. Re-entrant: a run started
    // at the pump goes to its end, then this run goes on with its own folder
    // and names.
    void ConvertPictures1Click();
    // Runs any sequence of pictures into frameFolder as Convert Pictures
    // runs a folder's, without the dialog: the player stops, the caption
    // counts the pictures, the window's events are handled between them,
    // Cancel Convert stops the run there, and a complete run shows
    // "Complete.". Errors propagate as above. Returns how the run ended.
    PictureRunEnd ConvertSequence(IPictureSequence& pictures, const std::string& frameFolder);
    // The frames the last run wrote.
    int32_t Written() const noexcept { return run_.Written(); }
    // Makes the running conversion stop at its next pump.
    void CancelConvert1Click() noexcept;
    // The run's keep-going flag: set when a run starts, cleared by Cancel
    // Convert, and left as it stands when a run ends.
    bool Converting() const noexcept { return converting_; }

private:
    PictureRunEnd RunSequence(IPictureSequence& pictures, const std::string& frameFolder);

    IBatchWindow& window_;
    const TQualitySetting& quality_;
    bool converting_ = false;
    TFileList& pictureList_;
    PictureRun run_;
};

} // namespace glim

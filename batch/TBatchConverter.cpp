/*
 * Ties the window's Convert Pictures and Cancel Convert commands to a PictureRun. Its hooks put
 * each picture's number in the caption, pump the window's messages, stop once converting_ is
 * cleared, and read the quality setting afresh per picture. Both entry points stop the timer, then
 * RunSequence sets converting_ and runs.
 */
#include "batch/TBatchConverter.h"

#include "base/Paths.h"
#include "batch/FolderPictures.h"

namespace glim {

TBatchConverter::TBatchConverter(IBatchWindow& window, const TQualitySetting& quality, TAsciiArt& converter,
                                 TFileList& pictureList)
    : window_(window), quality_(quality), pictureList_(pictureList),
      run_(converter, PictureRunHooks{
                          .Announce = [this](int32_t n) {
                              // For picture 12, the caption ends in "Image : 12".
                              window_.SetCaption(std::string(kImageCaptionPrefix) + std::to_string(n));
                          },
                          .Pump = [this] { window_.ProcessMessages(); },
                          .KeepGoing = [this] { return converting_; },
                          .Starting = {},
                          .Quality = [this] { return quality_.Quality(); },
                          .RowsPerLine = {}, // the window's own layout
                          .Convert = {},     // and its ramp
                      })
{
}

void TBatchConverter::ConvertPictures1Click()
{
    // Before the dialog, so the player stays stopped even after a cancel.
    window_.SetTimerEnabled(false);
    const std::optional<std::string> chosen = window_.ExecuteOpenPictureDialog();
    // A dismissed dialog ends here, with the timer left off.
    if (!chosen)
        return;
    pictureList_.ListFolder(FolderOfFile(*chosen));
    // An empty listing starts no run, so the status text and Written keep their last values.
    if (pictureList_.Count() == 0)
        return;
    FolderPictures pictures(pictureList_);
    RunSequence(pictures, pictures.Folder());
}

PictureRunEnd TBatchConverter::ConvertSequence(IPictureSequence& pictures, const std::string& frameFolder)
{
    window_.SetTimerEnabled(false);
    return RunSequence(pictures, frameFolder);
}

PictureRunEnd TBatchConverter::RunSequence(IPictureSequence& pictures, const std::string& frameFolder)
{
    converting_ = true;
    const PictureRunEnd end = run_.Run(pictures, frameFolder);
    // A cancelled run leaves the status text as it was.
    if (end == PictureRunEnd::Complete)
        window_.SetStatusText(std::string(kConvertCompleteStatus));
    return end;
}

void TBatchConverter::CancelConvert1Click() noexcept
{
    // KeepGoing reads the flag after each pump, so a cancel handled there stops the run before
    // that picture loads.
    converting_ = false;
}

} // namespace glim

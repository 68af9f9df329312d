#include "batch/TBatchConverter.h"

#include "base/Paths.h"
#include "frames/FrameFile.h"

#include <filesystem>
#include <vector>

namespace glim {

TBatchConverter::TBatchConverter(IBatchWindow& window, SharedState& state, TAsciiArt& converter,
                                 TFileList& pictureList) noexcept
    : window_(window), state_(state), converter_(converter), pictureList_(pictureList)
{
}

BatchOutcome TBatchConverter::ConvertPictures1Click()
{
    // Before the dialog, so the player stays stopped even after a cancel.
    window_.SetTimerEnabled(false);
    const std::optional<std::string> chosen = window_.ExecuteOpenPictureDialog();
    if (!chosen)
        return BatchOutcome::DialogCancelled;
    pictureList_.ListFolder(FolderOfFile(*chosen));
    if (pictureList_.Count() == 0)
        return BatchOutcome::NoPictures;

    state_.Converting = true;
    // Copies: a command at the pump may list another folder through the same
    // list (a nested run) or move the current directory (Open Frame); this run
    // keeps its own folder and names and addresses its files by full path.
    const std::string folder = pictureList_.Folder();
    const std::vector<std::string> names = pictureList_.Items();
    const int32_t count = pictureList_.Count();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = i + 1;
        window_.SetCaption(std::string(kImageCaptionPrefix) + std::to_string(n));
        window_.ProcessMessages();
        if (!state_.Converting)
            return BatchOutcome::Cancelled;
        const std::string& name = names[static_cast<std::size_t>(i)];
        if (pictureHook_)
            pictureHook_(PictureProgress{n, count, name, folder});
        ConvertPicture(folder, name, n);
    }
    window_.SetStatusText(std::string(kConvertCompleteStatus));
    return BatchOutcome::Complete;
}

void TBatchConverter::CancelConvert1Click() noexcept
{
    state_.Converting = false;
}

void TBatchConverter::SetPictureHook(PictureHook hook)
{
    pictureHook_ = std::move(hook);
}

void TBatchConverter::ConvertPicture(const std::string& folder, const std::string& name, int32_t n)
{
    converter_.Bitmap().LoadFromFile((std::filesystem::path(folder) / name).string());
    // Read afresh for every picture: a step of the spin control at the pump
    // applies from this picture on. Quality only ever holds 1..6.
    converter_.SetResolution(static_cast<std::uint8_t>(state_.Quality));
    converter_.SetFixDistortion(true);
    converter_.SetCalcMedian(true);
    converter_.Convert();
    // The text goes straight to the file: no text box in between, so there
    // is no size limit but the file system's.
    WriteFrameFile(folder, n, converter_.Text());
}

} // namespace glim

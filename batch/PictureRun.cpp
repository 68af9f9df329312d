/*
 * Drives a sequence of pictures through the converter into numbered frame files. Run wraps
 * RunPictures in Begin and End, so a writer started to write behind is always finished, even when
 * an error propagates. For each picture the hooks run in turn, then ConvertPicture loads it at a
 * freshly read quality, converts it through the converter or the caller's Convert hook, and Store
 * writes it directly or hands it to the writer behind.
 */
#include "batch/PictureRun.h"

#include "batch/TQualitySetting.h"
#include "frames/FrameFile.h"

namespace glim {

PictureRun::PictureRun(TAsciiArt& converter, PictureRunHooks hooks) : converter_(converter), hooks_(std::move(hooks))
{
}

PictureRunEnd PictureRun::Run(IPictureSequence& pictures, const std::string& frameFolder)
{
    Begin(hooks_.WriteBehind);
    try {
        const PictureRunEnd end = RunPictures(pictures, frameFolder);
        End();
        return end;
    } catch (...) {
        // An earlier frame's write error is the one the run met first.
        End();
        throw;
    }
}

void PictureRun::Begin(bool writeBehind)
{
    written_ = 0;
    // Drops any writer left from an earlier run, so a run without write-behind writes directly.
    behind_.reset();
    if (writeBehind)
        behind_.emplace();
}

void PictureRun::End()
{
    if (!behind_)
        return;
    behind_->Finish();
    // Only once Finish returns does the writer's count hold every frame, so the run takes it here.
    written_ = behind_->Written();
}

PictureRunEnd PictureRun::RunPictures(IPictureSequence& pictures, const std::string& frameFolder)
{
    const std::optional<int32_t> count = pictures.Count();
    // Stops at the first number the sequence lacks; a sequence without picture 1 returns Complete
    // at once and writes nothing.
    for (int32_t n = 1; pictures.Has(n); ++n) {
        if (hooks_.Announce)
            hooks_.Announce(n);
        if (hooks_.Pump)
            hooks_.Pump();
        // Checked after the pump, so a cancel handled during it stops the run before picture n is
        // loaded or written.
        if (hooks_.KeepGoing && !hooks_.KeepGoing())
            return PictureRunEnd::Cancelled;
        if (hooks_.Starting)
            hooks_.Starting(PictureProgress{n, count, pictures.Name(n)});
        ConvertPicture(pictures, n, frameFolder);
    }
    return PictureRunEnd::Complete;
}

void PictureRun::Load(IPictureSequence& pictures, int32_t n, int32_t quality,
                      std::optional<std::int64_t> rowsPerLine, bool everyRow)
{
    converter_.SetResolution(static_cast<std::uint8_t>(quality));
    converter_.SetFixDistortion(true);
    converter_.SetCalcMedian(true);
    converter_.SetRowsPerLine(rowsPerLine);
    // The sequence fills in the rows of the layout the converter is set to.
    pictures.Load(n, converter_.Bitmap(), PictureUse{converter_.Resolution(), converter_.LineRows(), everyRow});
}

void PictureRun::ConvertPicture(IPictureSequence& pictures, int32_t n, const std::string& frameFolder)
{
    // Quality only ever holds 1..6.
    const int32_t quality = hooks_.Quality ? hooks_.Quality() : kDefaultQuality;
    // A conversion of the caller's own reads every row, so the sequence is asked for all of them.
    const bool ownStyle = static_cast<bool>(hooks_.Convert);
    Load(pictures, n, quality,
         hooks_.RowsPerLine ? std::optional<std::int64_t>(hooks_.RowsPerLine(quality)) : std::nullopt, ownStyle);
    // The text goes straight to the file: no text box in between, so there
    // is no size limit but the file system's.
    if (!ownStyle) {
        converter_.Convert();
        Store(frameFolder, n, converter_.Text(), nullptr);
        return;
    }
    const OwnConversion own = hooks_.Convert(converter_.Bitmap(), converter_.Layout());
    Store(frameFolder, n, own.text, own.colours);
}

void PictureRun::Store(const std::string& frameFolder, int32_t n, const std::string& text, const ColourGrid* colours)
{
    if (behind_) {
        // The optional's constructor copies the grid, so the caller's colours need not outlive
        // this call.
        behind_->Write(frameFolder, n, text, colours ? std::optional<ColourGrid>(*colours) : std::nullopt);
        written_ = behind_->Written();
        return;
    }
    if (colours != nullptr)
        WriteFrameFile(frameFolder, n, text, *colours);
    else
        WriteFrameFile(frameFolder, n, text);
    // When writing directly, frame n's file exists once this line is reached, so n becomes the
    // count the run reports.
    written_ = n;
}

} // namespace glim

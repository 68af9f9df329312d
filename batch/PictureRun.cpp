#include "batch/PictureRun.h"

#include "batch/TQualitySetting.h"
#include "frames/FrameFile.h"

namespace glim {

PictureRun::PictureRun(TAsciiArt& converter, PictureRunHooks hooks) : converter_(converter), hooks_(std::move(hooks))
{
}

PictureRunEnd PictureRun::Run(IPictureSequence& pictures, const std::string& frameFolder)
{
    written_ = 0;
    const std::optional<int32_t> count = pictures.Count();
    for (int32_t n = 1; pictures.Has(n); ++n) {
        if (hooks_.Announce)
            hooks_.Announce(n);
        if (hooks_.Pump)
            hooks_.Pump();
        if (hooks_.KeepGoing && !hooks_.KeepGoing())
            return PictureRunEnd::Cancelled;
        if (hooks_.Starting)
            hooks_.Starting(PictureProgress{n, count, pictures.Name(n)});
        ConvertPicture(pictures, n, frameFolder);
        written_ = n;
    }
    return PictureRunEnd::Complete;
}

void PictureRun::ConvertPicture(IPictureSequence& pictures, int32_t n, const std::string& frameFolder)
{
    // Quality only ever holds 1..6.
    const PictureUse use{static_cast<std::uint8_t>(hooks_.Quality ? hooks_.Quality() : kDefaultQuality), true};
    pictures.Load(n, converter_.Bitmap(), use);
    converter_.SetResolution(use.resolution);
    converter_.SetFixDistortion(use.fixDistortion);
    converter_.SetCalcMedian(true);
    converter_.Convert();
    // The text goes straight to the file: no text box in between, so there
    // is no size limit but the file system's.
    WriteFrameFile(frameFolder, n, converter_.Text());
}

} // namespace glim

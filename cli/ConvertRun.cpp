#include "cli/ConvertRun.h"

#include "base/Errors.h"
#include "cli/CommandLine.h"
#include "cli/StopSignalCatcher.h"
#include "frames/FrameFile.h"

#include <iostream>

#include <unistd.h>

namespace glimcli {

namespace {

std::function<std::int64_t(int32_t)> CellRowsHook(const std::optional<glim::CellAspect>& cell)
{
    if (!cell)
        return {};
    return [cell = *cell](int32_t quality) { return glim::RowsPerLineForCell(quality, cell).rows; };
}

// The glyph style's text of each picture; none: the run's ramp.
std::function<const std::string&(const glim::TBitmap&, const glim::TextLayout&)>
GlyphHook(std::optional<glim::GlyphArt>& glyphs)
{
    if (!glyphs)
        return {};
    return [&art = *glyphs](const glim::TBitmap& bitmap, const glim::TextLayout& layout) -> const std::string& {
        art.Convert(bitmap, layout);
        return art.Text();
    };
}

} // namespace

ConvertRun::ConvertRun(int32_t quality, std::string noun, std::optional<glim::CellAspect> cell,
                       std::optional<glim::GlyphStyle> glyphs)
    : progress_(::isatty(STDERR_FILENO) != 0, std::move(noun)),
      glyphs_(glyphs ? std::optional<glim::GlyphArt>(std::in_place, *glyphs) : std::nullopt),
      run_(converter_, glim::PictureRunHooks{
                           .Announce = {},
                           .Pump = {},
                           .KeepGoing = [] { return StopSignalCatcher::StopSignal() == 0; },
                           .Starting = [this](const glim::PictureProgress& picture) { Starting(picture); },
                           .Quality = [quality] { return quality; },
                           .RowsPerLine = CellRowsHook(cell),
                           .Convert = GlyphHook(glyphs_),
                       })
{
}

void ConvertRun::Starting(const glim::PictureProgress& picture)
{
    progress_.Show(picture);
    current_ = picture.Name;
}

int ConvertRun::Run(glim::IPictureSequence& pictures, const std::string& folder,
                    const std::function<int(int32_t written)>& complete, const std::string& errorFile)
{
    const StopSignalCatcher catcher;
    try {
        const glim::PictureRunEnd end = run_.Run(pictures, folder);
        progress_.Clear();
        return end == glim::PictureRunEnd::Complete ? complete(run_.Written()) : Stopped();
    } catch (const std::exception& error) {
        progress_.Clear();
        // A failed write is about the frame after the last one written.
        if (dynamic_cast<const glim::EWriteError*>(&error) != nullptr)
            return FailAbout(glim::FrameFileName(run_.Written() + 1), error);
        return FailAbout(errorFile.empty() ? current_ : errorFile, error);
    }
}

int ConvertRun::Stopped() const
{
    // The run stops between pictures, after the last announced one was written.
    const int32_t written = run_.Written();
    std::cerr << "glimtrace-cli: stopped; " << written << " frame" << (written == 1 ? "" : "s") << " written\n";
    return StopSignalCatcher::StoppedExitStatus();
}

} // namespace glimcli

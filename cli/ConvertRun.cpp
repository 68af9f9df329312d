#include "cli/ConvertRun.h"

#include "base/Errors.h"
#include "cli/CommandLine.h"
#include "cli/StopSignalCatcher.h"
#include "frames/ColourFile.h"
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

} // namespace

ConvertRun::ConvertRun(int32_t quality, std::string noun, std::optional<glim::CellAspect> cell,
                       std::optional<glim::GlyphStyle> glyphs, std::optional<glim::ColourMode> colour,
                       glim::GlyphFace rampFace)
    : progress_(::isatty(STDERR_FILENO) != 0, std::move(noun)),
      glyphStyle_(glyphs),
      colour_(colour),
      rampFace_(rampFace),
      glyphs_(glyphs ? std::optional<glim::GlyphArt>(std::in_place, *glyphs) : std::nullopt),
      run_(converter_, glim::PictureRunHooks{
                           .Announce = {},
                           .Pump = {},
                           .KeepGoing = [] { return StopSignalCatcher::StopSignal() == 0; },
                           .Starting = [this](const glim::PictureProgress& picture) { Starting(picture); },
                           .Quality = [quality] { return quality; },
                           .RowsPerLine = CellRowsHook(cell),
                           .Convert = ConvertHook(),
                           // A colour frame's file takes long to encode: written behind the
                           // next picture's conversion, on a core of its own.
                           .WriteBehind = colour.has_value(),
                       })
{
}

// The colour art's text with its colours as frame files keep them.
glim::OwnConversion ConvertRun::Stored(const glim::ColourArt& art)
{
    stored_ = art.Colours();
    glim::ColourFile::RoundForStorage(stored_);
    return glim::OwnConversion{art.Text(), &stored_};
}

// Each picture's text in the glyph style, with its colours when asked for;
// none (the ramp in grey): the run's own ramp.
std::function<glim::OwnConversion(const glim::TBitmap&, const glim::TextLayout&)> ConvertRun::ConvertHook()
{
    if (colour_ && glyphStyle_)
        return [this](const glim::TBitmap& bitmap, const glim::TextLayout& layout) {
            colourArt_.Convert(bitmap, layout, *glyphStyle_, *colour_);
            return Stored(colourArt_);
        };
    if (colour_)
        // The ramp's own text, coloured for its characters' glyphs.
        return [this](const glim::TBitmap& bitmap, const glim::TextLayout& layout) {
            converter_.Convert();
            colourArt_.ColourText(bitmap, layout, converter_.Text(), rampFace_);
            return Stored(colourArt_);
        };
    if (glyphs_)
        return [&art = *glyphs_](const glim::TBitmap& bitmap, const glim::TextLayout& layout) {
            art.Convert(bitmap, layout);
            return glim::OwnConversion{art.Text()};
        };
    return {};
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
    } catch (const glim::EStopped&) {
        // Stopped while the next picture's input was awaited.
        progress_.Clear();
        return Stopped();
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
    return TellStopped(run_.Written());
}

int TellStopped(int32_t written)
{
    std::cerr << "glimtrace-cli: stopped; " << written << " frame" << (written == 1 ? "" : "s") << " written\n";
    return StopSignalCatcher::StoppedExitStatus();
}

} // namespace glimcli

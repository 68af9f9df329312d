#include "cli/ConvertRun.h"

#include "base/Errors.h"
#include "cli/CommandLine.h"
#include "cli/StopSignalCatcher.h"
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"

#include <iostream>

#include <unistd.h>

namespace glimcli {

ConvertRun::ConvertRun(int32_t quality, std::string noun, std::optional<glim::CellAspect> cell,
                       std::optional<glim::GlyphStyle> glyphs, std::optional<glim::ColourMode> colour,
                       glim::GlyphFace rampFace)
    : progress_(::isatty(STDERR_FILENO) != 0, std::move(noun)),
      quality_(quality),
      cell_(cell),
      glyphStyle_(glyphs),
      colour_(colour),
      rampFace_(rampFace),
      glyphs_(glyphs ? std::optional<glim::GlyphArt>(std::in_place, *glyphs) : std::nullopt),
      run_(converter_, glim::PictureRunHooks{})
{
}

// The colour art's text with its colours as frame files keep them.
glim::OwnConversion ConvertRun::Stored(const glim::ColourArt& art)
{
    stored_ = art.Colours();
    glim::ColourFile::RoundForStorage(stored_);
    return glim::OwnConversion{art.Text(), &stored_};
}

glim::OwnConversion ConvertRun::Converted()
{
    const glim::TBitmap& bitmap = converter_.Bitmap();
    const glim::TextLayout layout = converter_.Layout();
    if (colour_ && glyphStyle_) {
        colourArt_.Convert(bitmap, layout, *glyphStyle_, *colour_);
        return Stored(colourArt_);
    }
    if (colour_) {
        // The ramp's own text, coloured for its characters' glyphs.
        converter_.Convert();
        colourArt_.ColourText(bitmap, layout, converter_.Text(), rampFace_);
        return Stored(colourArt_);
    }
    if (glyphs_) {
        glyphs_->Convert(bitmap, layout);
        return glim::OwnConversion{glyphs_->Text()};
    }
    converter_.Convert();
    return glim::OwnConversion{converter_.Text()};
}

void ConvertRun::ConvertPicture(glim::IPictureSequence& pictures, int32_t n, const std::string& folder)
{
    // The glyph styles and colour read every row of a line's cells.
    const bool everyRow = glyphs_.has_value() || colour_.has_value();
    const std::optional<std::int64_t> rows =
        cell_ ? std::optional<std::int64_t>(glim::RowsPerLineForCell(quality_, *cell_).rows) : std::nullopt;
    run_.Load(pictures, n, quality_, rows, everyRow);
    const glim::OwnConversion converted = Converted();
    run_.Store(folder, n, converted.text, converted.colours);
}

bool ConvertRun::RunPictures(glim::IPictureSequence& pictures, const std::string& folder)
{
    // A colour frame's file takes long to encode: written behind the next
    // picture's conversion, on a core of its own.
    run_.Begin(colour_.has_value());
    try {
        const std::optional<int32_t> count = pictures.Count();
        for (int32_t n = 1; pictures.Has(n); ++n) {
            if (StopSignalCatcher::StopSignal() != 0) {
                run_.End();
                return false;
            }
            progress_.Show(glim::PictureProgress{n, count, pictures.Name(n)});
            current_ = pictures.Name(n);
            ConvertPicture(pictures, n, folder);
        }
        run_.End();
        return true;
    } catch (...) {
        // An earlier frame's write error is the one the run met first.
        run_.End();
        throw;
    }
}

int ConvertRun::Run(glim::IPictureSequence& pictures, const std::string& folder,
                    const std::function<int(int32_t written)>& complete, const std::string& errorFile)
{
    const StopSignalCatcher catcher;
    try {
        const bool whole = RunPictures(pictures, folder);
        progress_.Clear();
        return whole ? complete(run_.Written()) : Stopped();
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

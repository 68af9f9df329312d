// One conversion run from the command line, for a folder's pictures and a
// file's frames alike: the window's picture run, with a progress line for
// each picture, stopped between pictures or while it waits for a stream's
// bytes by Ctrl-C, SIGTERM or SIGHUP, and its end told as an exit status.
#pragma once

#include "pictures/IPictureSequence.h"
#include "batch/PictureRun.h"
#include "cli/ConvertProgress.h"
#include "converter/LineRows.h"
#include "converter/TAsciiArt.h"
#include "glyphs/ColourArt.h"
#include "glyphs/GlyphArt.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace glimcli {

class ConvertRun {
public:
    // noun: what progress lines call each picture ("picture", "frame");
    // cell: the shape of the cells the lines are laid out for, one whose
    // rows fit at this quality; none for the window's layout. glyphs: the
    // glyph style each picture is converted in; none for the ramp. colour:
    // each frame's cell colours are chosen too and written beside it (the
    // ramp's for its characters' glyphs in rampFace); none for grey frames.
    ConvertRun(int32_t quality, std::string noun, std::optional<glim::CellAspect> cell = std::nullopt,
               std::optional<glim::GlyphStyle> glyphs = std::nullopt,
               std::optional<glim::ColourMode> colour = std::nullopt,
               glim::GlyphFace rampFace = glim::GlyphFace::Small);

    // Runs the sequence into the folder. A complete run calls complete()
    // with the frames written and returns its status; a stopped one says
    // so and returns 128 + the signal; an error gives its line, naming the
    // frame file for a failed write, else errorFile (or, when empty, the
    // picture in hand), and returns ExitFailure.
    int Run(glim::IPictureSequence& pictures, const std::string& folder,
            const std::function<int(int32_t written)>& complete, const std::string& errorFile = {});

private:
    // The run's loop: true when every picture is converted, false when a
    // stop signal ended it between two.
    bool RunPictures(glim::IPictureSequence& pictures, const std::string& folder);
    void ConvertPicture(glim::IPictureSequence& pictures, int32_t n, const std::string& folder);
    // The loaded picture's text in the chosen style, with its colours when asked for.
    glim::OwnConversion Converted();
    glim::OwnConversion Stored(const glim::ColourArt& art);
    int Stopped() const;

    ConvertProgress progress_;
    int32_t quality_;
    std::optional<glim::CellAspect> cell_;
    glim::TAsciiArt converter_;
    std::optional<glim::GlyphStyle> glyphStyle_;
    std::optional<glim::ColourMode> colour_;
    glim::GlyphFace rampFace_;
    std::optional<glim::GlyphArt> glyphs_;
    glim::ColourArt colourArt_;
    glim::ColourGrid stored_;
    glim::PictureRun run_;
    std::string current_;
};

// Says that a stop signal stopped the run with `written` frames written,
// and returns its exit status, 128 + the signal.
int TellStopped(int32_t written);

} // namespace glimcli

/*
 * Reads a frame's text, then, only when asked, the colour file beside it, checked against that
 * text.
 */
#include "playback/ShownFrame.h"

#include "frames/ColourFile.h"
#include "frames/FrameFile.h"

namespace glim {

ShownFrame ReadShownFrame(const std::string& path, bool colours)
{
    ShownFrame frame{ReadFrameFile(path), std::nullopt};
    if (colours)
        frame.colours = ColourFile::Read(ColourFile::PathBeside(path), frame.text);
    return frame;
}

} // namespace glim

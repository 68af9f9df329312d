// One self-contained web page that plays the frames' art lines: a <pre> in a
// fixed-pitch font, looping at the interval, with play/pause, a speed
// control, stepping by one frame and the frame number. The frames are held
// as one JSON array of strings (code page 437 decoded), written into the
// page's script with every character that could end or change the script
// escaped; the page puts them into the <pre> as text only, so a frame can
// never become markup or run. A frame's colours come beside it in a second
// array (ColourRuns, null for a frame without); while such a frame shows,
// the page draws its cells on a canvas under the <pre>, each glyph once with
// fillText into a mask and every cell's pixels from its mask, ink and paper,
// so the page grows with the colour data and a frame takes one picture.
#pragma once

#include "export/IFrameSink.h"

#include <string>

namespace glim {

class HtmlWriter : public IFrameSink {
public:
    HtmlWriter(ByteWriter write, std::string_view title, int intervalMs);

    void AddFrame(std::string_view text, const ColourGrid* colours) override;
    // Writes the whole page.
    void Finish() override;

private:
    ByteWriter write_;
    std::string title_;
    int intervalMs_;
    std::string frames_;  // the JSON array's elements so far
    std::string colours_; // each frame's ColourRuns in base64, or null
};

// Text for an HTML element's content or a quoted attribute: &, <, >, " and '
// written as character references.
std::string HtmlEscaped(std::string_view text);

} // namespace glim

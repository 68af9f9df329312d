// Playback of a source on a terminal's screen as it is decoded: a video, an
// animated GIF or a picture, each frame converted as it comes, fitted to
// the screen (unless --columns says otherwise) and re-fitted when the
// screen changes size. When a frame is shown is the SourcePlayer's; this
// class decodes, converts, waits for keys and writes what changed.
#pragma once

#include "cli/ConvertOptions.h"
#include "cli/FrameStyler.h"
#include "cli/PlayScreen.h"

#include "base/UniqueFd.h"
#include "converter/TAsciiArt.h"
#include "media/MediaFrames.h"
#include "terminal/ScreenPen.h"
#include "terminal/SourcePlayer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimcli {

class SourcePlayback {
public:
    // conversion: the source (its operand), its stretch and style, read as
    // convert reads them; keys: standard input is a terminal to read keys
    // from; pen: the colours the screen is drawn in.
    SourcePlayback(const ConvertOptions& conversion, bool once, bool keys, const glim::ScreenPen& pen);

    // As ScreenPlayback::Run. Throws the decoder's and converter's errors
    // (the terminal is given back first).
    int Run();

private:
    using Clock = glim::SourcePlayer::Clock;

    // A frame converted and waiting for its time.
    struct Pending {
        glim::SourceFrame frame;
        Clock::time_point due;
    };

    void Open();
    std::optional<int> DecodeNext();
    std::optional<int> AtEnd();
    StyledFrame ConvertHeld();
    void Fit();
    std::optional<int> Apply(glim::SourcePlayer::Effect effect);
    std::optional<int> TakeSignals();
    std::optional<int> Draw();
    int WaitMs(Clock::time_point now) const;
    bool Restartable() const;

    ConvertOptions conversion_;
    bool once_;
    // The controlling terminal, for keys, when standard input carries the
    // source; closed otherwise.
    glim::UniqueFd keyTerminal_;
    PlayScreen screen_;
    glim::SourcePlayer player_;
    FrameStyler styler_;
    glim::TAsciiArt art_;
    // The source: decoded by FFmpeg, or a BMP loaded by the converter's own
    // loader (then it is one picture of pictureWidth_ × pictureHeight_).
    std::optional<glim::media::MediaFrames> media_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::int32_t columns_ = 1;     // the text's width now
    std::int64_t rowsPerLine_ = 1; // for the screen's cells
    std::int64_t number_ = 0;      // the frame held, from 1
    bool ended_ = false;           // a picture shown, or a stream played out: only keys now
    std::optional<Pending> pending_;
};

} // namespace glimcli

/*
 * Advances the cursor, then reads that numbered frame's file with its colours.
 */
#include "playback/SequencePlayback.h"

#include "playback/FrameSequence.h"

namespace glim {

ShownFrame SequencePlayback::Advance()
{
    return ReadShownFrame(FrameFilePath(folder_, cursor_.Next()), true);
}

} // namespace glim

// A source file dropped on the window (a video, an animated GIF, a picture)
// becomes a sequence: its frames go through the window's Convert Pictures
// run at the current quality into the folder beside it, and a complete run
// plays them. Dropping is the program's own command, so its refusals and
// errors show in the status bar, naming the file, instead of being
// discarded.
#pragma once

#include "batch/IBatchWindow.h"
#include "pictures/IPictureSequence.h"
#include "batch/TBatchConverter.h"

#include <functional>
#include <optional>
#include <string>

namespace glim {

class SequenceFolder;

class TDropConversion {
public:
    // Opens and plays the sequence whose first frame file is named, at the
    // source's own interval when it has one.
    using PlayHook = std::function<void(const std::string& firstFrame, std::optional<int> interval)>;

    // batch and window outlive the conversion.
    TDropConversion(TBatchConverter& batch, IBatchWindow& window, PlayHook play);

    // Converts file into SequenceFolder::BesideSource(file), refusing a
    // folder that already holds frame files, and plays the frames once the
    // run is complete. Returns when the run has ended; only the player's
    // own errors propagate.
    void Convert(const std::string& file);

private:
    // True when the run went through to its end.
    bool Run(IPictureSequence& frames, const SequenceFolder& folder, const std::string& name);
    static std::optional<int> KeepInterval(const IPictureSequence& frames, const std::string& folder);

    TBatchConverter& batch_;
    IBatchWindow& window_;
    PlayHook play_;
};

} // namespace glim

// Where an export's frames go, one after another, each shown for one
// interval: a file form's writer.
#pragma once

#include "base/CellColours.h"

#include <functional>
#include <string_view>

namespace glim {

// Stores bytes of the output in order; throws when they cannot be stored.
using ByteWriter = std::function<void(std::string_view bytes)>;

class IFrameSink {
public:
    virtual ~IFrameSink() = default;
    // The next frame's text, as read from its file, and its cells' colours
    // when a colour file beside it matches it (nullptr: none; the frame
    // shows in the default ink and paper).
    virtual void AddFrame(std::string_view text, const ColourGrid* colours) = 0;
    // After the last frame: writes what is left.
    virtual void Finish() = 0;
};

} // namespace glim

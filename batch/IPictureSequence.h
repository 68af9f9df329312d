// The pictures a run converts, one after the other: the pictures of a
// folder, or (later) the frames of another source. A run reads each one
// once, in order.
#pragma once

#include "converter/TBitmap.h"

#include <cstdint>
#include <string>

namespace glim {

class IPictureSequence {
public:
    virtual ~IPictureSequence() = default;

    // How many pictures the sequence holds.
    virtual int32_t Count() const = 0;
    // The name of picture n (from 1), for progress and error lines.
    virtual const std::string& Name(int32_t n) const = 0;
    // Loads picture n into bitmap; throws the loader's error when it cannot.
    virtual void Load(int32_t n, TBitmap& bitmap) = 0;
};

} // namespace glim

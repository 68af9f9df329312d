// Where the next CR or LF of a text is; memchr keeps long lines fast.
#pragma once

#include "frames/FrameText.h"

#include <cstring>

namespace glim {

class LineByteFinder {
public:
    LineByteFinder(const char* begin, const char* end) noexcept
        : end_(end), nextCr_(Find(begin, kCR)), nextLf_(Find(begin, kLF))
    {
    }

    // The first CR or LF at or after `from`, or the end of the text.
    const char* Next(const char* from) noexcept
    {
        if (nextCr_ < from)
            nextCr_ = Find(from, kCR);
        if (nextLf_ < from)
            nextLf_ = Find(from, kLF);
        return nextCr_ < nextLf_ ? nextCr_ : nextLf_;
    }

private:
    const char* Find(const char* from, char wanted) const noexcept
    {
        if (from >= end_) // also an empty text, whose pointers may be null
            return end_;
        const void* hit = std::memchr(from, wanted, static_cast<std::size_t>(end_ - from));
        return hit != nullptr ? static_cast<const char*>(hit) : end_;
    }

    const char* end_;
    const char* nextCr_;
    const char* nextLf_;
};

} // namespace glim

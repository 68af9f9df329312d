// The report for memory that cannot be had: the error the system gives when
// it cannot make a picture, with its code and text.
#pragma once

namespace glim {

[[noreturn]] void ThrowOutOfMemory();

} // namespace glim

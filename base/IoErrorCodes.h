// The one place where Linux errno values become the I/O error codes that
// EInOutError carries (and so its message).
#pragma once

namespace glim {

// A neutral code ("I/O error 100") for the errno values whose own numbers
// are codes with another meaning, so that their message does not mislead.
inline constexpr int kGeneralIoErrorCode = 100;

// ENOENT -> 2 "File not found"; ENOTDIR, ENAMETOOLONG -> 3 "Invalid filename";
// EMFILE, ENFILE -> 4 "Too many open files"; EACCES, EPERM, EROFS -> 5 "File
// access denied". Any other errno keeps its own number, except ESRCH, EINTR and
// EIO (3, 4, 5 on Linux), which would read as one of the messages above and so
// become kGeneralIoErrorCode.
int ErrnoToIoCode(int errnoValue) noexcept;

// Throws EInOutError for errnoValue.
[[noreturn]] void ThrowInOutError(int errnoValue);

} // namespace glim

// The one place where Linux errno values become the I/O error codes that
// EInOutError carries (and so its message).
#pragma once

namespace glim {

// Code a disk read error had in the original tool's runtime; it stands in for
// errno values that would otherwise take on the message of a reserved code.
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

/*
 * Turns errno values into EInOutError codes and throws the resulting error.
 */
#include "base/IoErrorCodes.h"

#include "base/Errors.h"

#include <cerrno>

namespace glim {

int ErrnoToIoCode(int errnoValue) noexcept
{
    switch (errnoValue) {
    case ENOENT:
        return EInOutError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return EInOutError::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return EInOutError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return EInOutError::AccessDenied;
    default:
        break;
    }
    // Only errnos not mapped above get here. If one of them falls in 2..5, it would show a wrong
    // message, so it becomes the neutral code: EIO (5) reads "I/O error 100".
    if (errnoValue >= EInOutError::FileNotFound && errnoValue <= EInOutError::AccessDenied)
        return kGeneralIoErrorCode;
    return errnoValue;
}

void ThrowInOutError(int errnoValue)
{
    throw EInOutError(ErrnoToIoCode(errnoValue));
}

} // namespace glim

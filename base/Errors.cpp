#include "base/Errors.h"

namespace glim {

std::string EInOutError::MessageFor(int code)
{
    switch (code) {
    case FileNotFound: return "File not found";
    case InvalidFilename: return "Invalid filename";
    case TooManyOpenFiles: return "Too many open files";
    case AccessDenied: return "File access denied";
    default: return "I/O error " + std::to_string(code);
    }
}

} // namespace glim

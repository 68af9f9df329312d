/*
 * Builds the message texts that two error types work out at run time.
 */
#include "base/Errors.h"

#include <system_error>

namespace glim {

std::string EWriteError::Cause() const
{
    // An errno of 0 gives an empty cause rather than the system's text for 0.
    return errorNumber_ != 0 ? std::generic_category().message(errorNumber_) : std::string();
}

std::string EInOutError::MessageFor(int code)
{
    switch (code) {
    case FileNotFound: return "File not found";
    case InvalidFilename: return "Invalid filename";
    case TooManyOpenFiles: return "Too many open files";
    case AccessDenied: return "File access denied";
    // Codes with no fixed text, such as 100, read as "I/O error 100".
    default: return "I/O error " + std::to_string(code);
    }
}

} // namespace glim

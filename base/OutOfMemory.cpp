/*
 * Raises ENOMEM as an EOSError carrying the system's text for it.
 */
#include "base/OutOfMemory.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstring>

namespace glim {

void ThrowOutOfMemory()
{
    throw EOSError(ENOMEM, std::strerror(ENOMEM));
}

} // namespace glim

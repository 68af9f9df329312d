#include "base/UniqueFd.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace glim {

UniqueFd::~UniqueFd()
{
    Close();
}

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int UniqueFd::Close() noexcept
{
    if (fd_ < 0)
        return 0;
    // Linux releases the descriptor even when close() reports an error, so
    // it is never retried.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

} // namespace glim

/*
 * Fills a TerminalSize from TIOCGWINSZ; on a descriptor that is no terminal the ioctl fails.
 */
#include "cli/TerminalSize.h"

#include <sys/ioctl.h>

namespace glimcli {

std::optional<TerminalSize> QueryTerminalSize(int fd) noexcept
{
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0)
        return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col, size.ws_ypixel, size.ws_xpixel};
}

} // namespace glimcli

/*
 * Finds glimtrace-cli-media from this executable's resolved /proc/self/exe path and execs it in
 * this process's place, reporting only when that fails.
 */
#include "cli/MediaProgram.h"

#include "cli/CommandLine.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <limits.h>
#include <unistd.h>

namespace glimcli {

namespace {

// Set by the build: relative to the folder this program lies in.
constexpr std::string_view kMediaProgramFromHere = GLIM_MEDIA_PROGRAM;
constexpr std::string_view kOwnPath = "/proc/self/exe";

} // namespace

std::optional<std::string> MediaProgramPath()
{
    char own[PATH_MAX];
    const ssize_t length = ::readlink(kOwnPath.data(), own, sizeof own);
    if (length < 0)
        return std::nullopt;
    // readlink adds no terminator, and a full buffer may mean a truncated path, so that length is
    // refused as too long.
    if (static_cast<std::size_t>(length) == sizeof own) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(std::string(own, length)).parent_path();
    return (folder / kMediaProgramFromHere).lexically_normal().string();
}

int RunMediaProgram(char** argv)
{
    const std::optional<std::string> path = MediaProgramPath();
    if (path)
        ::execv(path->c_str(), argv);
    // Saved at once: errno holds readlink's or execv's reason, and building the message could
    // change it.
    const int reason = errno;
    return Fail("FFmpeg support is not installed: " + path.value_or(std::string(kOwnPath)) + ": " +
                std::strerror(reason));
}

} // namespace glimcli

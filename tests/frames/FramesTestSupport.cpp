/*
 * Shared helpers for the frame tests. They run a step in a forked child, count this process's open
 * descriptors, lower a soft resource limit for one step, and turn glim exceptions into short
 * strings. RunInChild returns the step's string through a pipe: the parent reads to end of file
 * before it waits for the child. WithFileSizeLimit and WithNoFreeDescriptor both go through
 * WithSoftLimit, which puts the old soft limit back whether the step returns or throws. Outcome's
 * strings are the exact texts the tests compare against.
 */
#include "FramesTestSupport.h"

#include "base/Errors.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <stdexcept>
#include <system_error>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace framestest {

namespace {

constexpr uid_t kNobody = 65534;
constexpr mode_t kOpenFolderMode = 0755;
constexpr int kChildFailed = 99;

void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        // Loops because write() may take only part of the text. It stops at the first write that
        // takes nothing or fails.
        if (put <= 0)
            return;
        done += static_cast<std::size_t>(put);
    }
}

std::string ReadAllFrom(int fd)
{
    std::string text;
    char chunk[256];
    ssize_t got;
    // Reads until end of file, which comes only when every write end of the pipe is closed.
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

void WithSoftLimit(int resource, rlim_t value, const std::function<void()>& step)
{
    rlimit limit{};
    ::getrlimit(resource, &limit);
    // Only the soft limit changes. The saved copy restores it, and the hard limit stays as it was.
    const rlimit saved = limit;
    limit.rlim_cur = value;
    ::setrlimit(resource, &limit);
    try {
        step();
    } catch (...) {
        ::setrlimit(resource, &saved);
        throw;
    }
    ::setrlimit(resource, &saved);
}

} // namespace

int OpenFdCount()
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr)
        throw std::runtime_error("cannot list /proc/self/fd");
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips "." and "..", so each remaining entry is one open descriptor.
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(dir);
    // opendir holds a descriptor of its own while listing, and that one appears among the entries.
    return count - 1; // the listing's own descriptor
}

std::string RunInChild(const std::function<std::string()>& step, bool asUnprivileged)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        // The group is changed first, because after setuid to nobody the process may no longer
        // change its group. A failed drop exits with 99, which the parent reports as a failed
        // step.
        if (asUnprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kChildFailed);
        std::string result;
        try {
            result = step();
        } catch (const std::exception& e) {
            // Only std::exception is caught here. Any other exception is not caught here.
            result = std::string("unexpected: ") + e.what();
        }
        // The child then ends with _exit, skipping exit handlers and the test framework's teardown
        // in the copied process.
        WriteAll(channel[1], result);
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent closed its write end just before. Otherwise this read would never see end of
    // file.
    std::string result = ReadAllFrom(channel[0]);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal or exiting with a nonzero code makes the step fail in the parent.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("child step failed");
    return result;
}

void OpenUpForOthers(const std::string& folder)
{
    ::chmod(folder.c_str(), kOpenFolderMode);
}

void WithFileSizeLimit(long maxBytes, const std::function<void()>& step)
{
    // Past the limit write() then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    WithSoftLimit(RLIMIT_FSIZE, static_cast<rlim_t>(maxBytes), step);
}

void WithNoFreeDescriptor(const std::function<void()>& step)
{
    // The lowest free descriptor number becomes the limit, so the next open fails.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    // dup(0) needs descriptor 0 to be open, and it yields the lowest free number. With that number
    // as the limit, no new descriptor can be opened.
    WithSoftLimit(RLIMIT_NOFILE, static_cast<rlim_t>(lowestFree), step);
}

std::string Outcome(const std::function<void()>& step)
{
    try {
        step();
    } catch (const glim::EInOutError& e) {
        return "EInOutError " + std::to_string(e.ErrorCode()) + ": " + e.Message();
    } catch (const glim::EFCreateError& e) {
        return "EFCreateError: " + e.Message();
    } catch (const glim::EWriteError& e) {
        // The error number is turned into the system's text, for example EFBIG into "File too
        // large".
        return "EWriteError: " + e.Message() + " (" + std::generic_category().message(e.ErrorNumber()) + ")";
    } catch (const glim::EStringListError& e) {
        return "EStringListError: " + e.Message();
    } catch (const glim::Exception& e) {
        return "Exception: " + e.Message();
    }
    // Reached only when the step throws nothing.
    return "no error";
}

} // namespace framestest

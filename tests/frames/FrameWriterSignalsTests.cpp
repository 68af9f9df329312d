// The signal set-up of a program that writes frames: a signal that ends the
// process while a temporary file is pending removes that file first and
// still ends the process by the same signal; SIGXFSZ ends nothing. Each case
// runs in a forked child, which the signal ends.
#include "frames/FrameWriterSignals.h"
#include "frames/PendingTempFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kTempName = ".1.frm.1.0.tmp";

enum class Tracking {
    Pending, // the file is being written when the signal comes
    Ended,   // its write ended (renamed or removed) before the signal
};

// Forks a child that sets up the program's signals, creates kTempName in dir
// as a replacement would, and raises sig; returns its wait status.
int RaiseWhileWriting(const glimtest::TempDir& dir, int sig, Tracking tracking)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const glim::FrameWriterSignals programSignals;
        const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
        {
            glim::PendingTempFile pending;
            pending.Track(folder, kTempName);
            ::close(::openat(folder, kTempName, O_WRONLY | O_CREAT | O_EXCL, 0600));
            if (tracking == Tracking::Pending)
                ::raise(sig);
        }
        ::raise(sig);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(FrameWriterSignals, EveryEndingSignalRemovesThePendingTemporaryFileThenEnds)
{
    const int endingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,    SIGFPE,
                                 SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU,
                                 SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGSYS,    SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
    for (const int sig : endingSignals) {
        SCOPED_TRACE(std::to_string(sig) + " " + ::strsignal(sig));
        const glimtest::TempDir dir;
        const int status = RaiseWhileWriting(dir, sig, Tracking::Pending);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_FALSE(fs::exists(dir.Path() / kTempName));
    }
}

// A file whose write has ended is no longer the handlers' to remove, and
// SIGXFSZ ends nothing, so it removes nothing.
TEST(FrameWriterSignals, TheFileStaysWhenNoWriteIsEndedByTheSignal)
{
    struct Case {
        const char* what;
        int sig;
        Tracking tracking;
        bool ends;
    };
    const Case cases[] = {{"a write that has ended", SIGTERM, Tracking::Ended, true},
                          {"a file size signal", SIGXFSZ, Tracking::Pending, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glimtest::TempDir dir;
        const int status = RaiseWhileWriting(dir, c.sig, c.tracking);
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.ends ? c.sig : 0) << "status " << status;
        EXPECT_EQ(WIFEXITED(status), !c.ends) << "status " << status;
        EXPECT_TRUE(fs::exists(dir.Path() / kTempName));
    }
}

} // namespace

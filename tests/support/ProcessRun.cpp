/*
 * Starts a program with posix_spawn and collects its output. Standard input comes from /dev/null
 * or a given descriptor, and standard output always goes to a file in a temporary folder. Standard
 * error goes to another file, to a pipe, or to the slave side of a fresh pseudo-terminal. For the
 * pipe and the terminal, RunProcess reads standard error as it arrives, calling onError with
 * everything read so far, before waiting for the child. Soft resource limits are lowered only
 * around the spawn call, so the child inherits them and the test process gets its own back.
 */
#include "support/ProcessRun.h"

#include "support/TempDir.h"

#include "base/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The test process's own environment, walked by ChildEnvironment to build the child's.
extern char** environ;

namespace glimtest {

namespace {

// A child ended by a signal reports 128 plus the signal number, as shells do: SIGINT (2) gives
// 130, SIGKILL (9) gives 137.
constexpr int kSignalExitBase = 128;
constexpr std::size_t kReadChunk = 4096;

// Owns a posix_spawn file-action list, from init in the constructor to destroy in the destructor.
// Copying is deleted so the list is never destroyed twice.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Every signal at its default action and none blocked in the child, whatever
// the test process ignores or blocks.
class SpawnAttributes {
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&attributes_);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        // Without these flags posix_spawn ignores both sets, and the child would keep the test's
        // ignored and blocked signals.
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* Get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// Lowers this process's soft limits while it lives, so that a child started
// meanwhile inherits them; nothing is written here in between. Children
// never dump core (tests end them by such signals on purpose), and get the
// file size limit asked for.
class InheritedLimits {
public:
    // The core limit is always lowered to 0. The file size limit is only lowered when one is asked
    // for (above 0).
    explicit InheritedLimits(long fileSizeLimit)
    {
        Lower(RLIMIT_CORE, 0);
        if (fileSizeLimit > 0)
            Lower(RLIMIT_FSIZE, static_cast<rlim_t>(fileSizeLimit));
    }
    ~InheritedLimits()
    {
        for (const auto& [resource, saved] : saved_)
            ::setrlimit(resource, &saved);
    }
    InheritedLimits(const InheritedLimits&) = delete;
    InheritedLimits& operator=(const InheritedLimits&) = delete;

private:
    using Resource = decltype(RLIMIT_CORE);

    void Lower(Resource resource, rlim_t value)
    {
        rlimit limit{};
        if (::getrlimit(resource, &limit) != 0)
            throw std::runtime_error("cannot read a resource limit");
        // The old limit is saved before the change, so the destructor can put back exactly what
        // was there.
        saved_.emplace_back(resource, limit);
        // Only the soft limit moves and the hard limit stays, so the destructor may raise the soft
        // limit back again.
        limit.rlim_cur = value;
        if (::setrlimit(resource, &limit) != 0)
            throw std::runtime_error("cannot lower a resource limit");
    }

    std::vector<std::pair<Resource, rlimit>> saved_;
};

// The test's environment with the entries of `changes` in place of those of
// the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes)
{
    // A name is the text before the first '=', e.g. "PATH=/bin" gives "PATH". An entry without '='
    // is its own name.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string current = *entry;
        // A test entry is dropped when any change has the same name. The changes are then
        // appended, so a change with a new name adds a variable, and duplicates within changes all
        // go in.
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const std::string& c) { return nameOf(c) == nameOf(current); });
        if (!changed)
            entries.push_back(current);
    }
    entries.insert(entries.end(), changes.begin(), changes.end());
    return entries;
}

// The master side of a fresh pseudo-terminal; its slave's name goes to slaveName.
int OpenTerminal(int columns, std::string& slaveName)
{
    // grantpt and unlockpt must succeed before the slave can be opened. O_CLOEXEC keeps the master
    // out of the child.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    slaveName = ::ptsname(master);
    winsize size{};
    // The size is set on the master, so the child sees terminalColumns columns and 24 rows on the
    // slave.
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    ::ioctl(master, TIOCSWINSZ, &size);
    return master;
}

// Reads fd until its writers are gone (end of file, or EIO on a terminal).
void Drain(int fd, pid_t child, std::string& err, const ProcessOptions& options)
{
    // Each read appends to err and hands onError the whole text so far. A return of 0, or any
    // error other than EINTR (such as EIO once a terminal's last slave holder has closed), ends
    // the loop.
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        err.append(buffer, static_cast<std::size_t>(got));
        if (options.onError)
            options.onError(child, err);
    }
}

// waitpid is retried when a signal interrupts it. The result is the exit code, 128 plus the
// signal, or -1 for any other status.
int Status(pid_t child)
{
    int wstatus = 0;
    while (::waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus))
        return WEXITSTATUS(wstatus);
    return WIFSIGNALED(wstatus) ? kSignalExitBase + WTERMSIG(wstatus) : -1;
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    // The folder lives until RunProcess returns, after its files have been read back.
    const TempDir capture;
    const std::string outFile = capture.File("out");
    const std::string errFile = capture.File("err");
    FileActions actions;
    // The given descriptor becomes the child's descriptor 0; the caller keeps its own copy.
    if (options.input >= 0)
        posix_spawn_file_actions_adddup2(actions.Get(), options.input, 0);
    else
        posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.Get(), 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    glim::UniqueFd reader;
    glim::UniqueFd writer;
    std::string slaveName;
    if (options.err == ErrorOutput::File) {
        posix_spawn_file_actions_addopen(actions.Get(), 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    } else if (options.err == ErrorOutput::Terminal) {
        // The master is kept as the reader. The child opens the slave by name as its standard
        // error, with O_NOCTTY so it does not become the child's controlling terminal.
        reader = glim::UniqueFd(OpenTerminal(options.terminalColumns, slaveName));
        posix_spawn_file_actions_addopen(actions.Get(), 2, slaveName.c_str(), O_RDWR | O_NOCTTY, 0);
    } else {
        // Both ends are close-on-exec. The dup2 copy on descriptor 2 does not carry that flag, so
        // only descriptor 2 survives into the child.
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        reader = glim::UniqueFd(ends[0]);
        writer = glim::UniqueFd(ends[1]);
        // Linux may round the capacity up to a whole page.
        if (options.pipeCapacity > 0)
            ::fcntl(ends[1], F_SETPIPE_SZ, options.pipeCapacity);
        posix_spawn_file_actions_adddup2(actions.Get(), ends[1], 2);
    }
    // Only the child changes directory; the test process stays where it is.
    if (!options.cwd.empty())
        posix_spawn_file_actions_addchdir_np(actions.Get(), options.cwd.c_str());

    // PointerArray needs writable strings, so argv is copied. The pointers stay valid while args
    // and environment live through the spawn.
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = ChildEnvironment(options.environment);
    const std::vector<char*> argPointers = PointerArray(args);
    const std::vector<char*> envPointers = PointerArray(environment);
    const SpawnAttributes attributes;
    pid_t child = 0;
    int spawned = 0;
    {
        // The limits are lowered just for this call and restored at the closing brace. posix_spawn
        // takes argv[0] as a path and does no PATH search.
        const InheritedLimits limits(options.fileSizeLimit);
        spawned = posix_spawn(&child, argPointers[0], actions.Get(), attributes.Get(), argPointers.data(),
                              envPointers.data());
    }
    // posix_spawn returns an error number rather than setting errno.
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv.at(0));
    // If the parent's copy of the pipe's writing end stayed open, Drain would never see end of
    // file. With a file or a terminal this handle is already empty.
    writer.Close(); // the child holds the only writing end now

    ProcessResult result;
    // Draining comes before waiting, because a child blocked on a full pipe would never exit while
    // the parent waited for it.
    if (options.err != ErrorOutput::File)
        Drain(reader.Get(), child, result.err, options);
    result.status = Status(child);
    // The output file is read only after exit, when the child has written all of it.
    result.out = TempDir::Read(outFile);
    if (options.err == ErrorOutput::File)
        result.err = TempDir::Read(errFile);
    return result;
}

// Returns one pointer per string plus a closing null, e.g. {"ls", "-l"} gives three entries.
std::vector<char*> PointerArray(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace glimtest

#include "frames/PendingTempFile.h"

#include <atomic>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace glim {

namespace {

constexpr int kNoFolder = -1;

std::atomic<bool> g_taken{false};
// The folder's descriptor once g_name holds a whole name; kNoFolder while
// there is nothing to remove or the name is being changed.
std::atomic<int> g_folderFd{kNoFolder};
char g_name[NAME_MAX + 1];

static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

} // namespace

PendingTempFile::PendingTempFile() noexcept : owner_(!g_taken.exchange(true)) {}

PendingTempFile::~PendingTempFile()
{
    if (!owner_)
        return;
    g_folderFd = kNoFolder;
    g_taken = false;
}

void PendingTempFile::Track(int folderFd, std::string_view name) noexcept
{
    if (!owner_)
        return;
    g_folderFd = kNoFolder;
    // A longer name is no file name: creating it fails as well.
    if (name.size() >= sizeof g_name)
        return;
    std::memcpy(g_name, name.data(), name.size());
    g_name[name.size()] = '\0';
    g_folderFd = folderFd;
}

void PendingTempFile::RemoveNow() noexcept
{
    const int folderFd = g_folderFd;
    if (folderFd != kNoFolder)
        ::unlinkat(folderFd, g_name, 0);
}

} // namespace glim

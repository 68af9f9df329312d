#include "frames/FolderListing.h"

#include "base/Errors.h"
#include "base/IoErrorCodes.h"
#include "frames/DirectoryScan.h"
#include "frames/NaturalOrder.h"
#include "frames/WildcardMask.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

// A read that counts this many names shows the busy pointer.
constexpr std::size_t kBusyNameCount = 100;
constexpr char kHiddenMark = '.';

// Tells the hook that a long read is busy, and that it ended, also when it
// ends by an error.
class BusyNotice {
public:
    explicit BusyNotice(const FolderListing::BusyHook& hook) : hook_(hook) {}
    ~BusyNotice()
    {
        if (shown_)
            hook_(false);
    }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    void CountName(std::size_t counted)
    {
        if (counted == kBusyNameCount && hook_) {
            hook_(true);
            shown_ = true;
        }
    }

private:
    const FolderListing::BusyHook& hook_;
    bool shown_ = false;
};

// The folder as the system resolves it, once it is one that could be
// entered: the same checks, and errors, as entering it (a folder that can
// be entered but not read lists nothing, as when it is entered).
std::string EnterableFolder(const std::string& path)
{
    if (path.find('\0') != std::string::npos)
        throw EInOutError(EInOutError::InvalidFilename);
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        ThrowInOutError(errno);
    struct stat info {};
    if (::stat(resolved.get(), &info) != 0)
        ThrowInOutError(errno);
    if (!S_ISDIR(info.st_mode))
        ThrowInOutError(ENOTDIR);
    if (::access(resolved.get(), X_OK) != 0)
        ThrowInOutError(errno);
    return resolved.get();
}

std::vector<std::string> VisibleFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    DirectoryScan scan(folder);
    const auto visible = [](const char* name) { return name[0] != kHiddenMark; };
    while (const char* name = scan.NextRegularFile(visible))
        names.emplace_back(name);
    return names;
}

} // namespace

FolderListing FolderListing::Read(const std::string& path, const std::string& mask, const BusyHook& busy)
{
    std::string folder = EnterableFolder(path);
    std::vector<std::string> names = MatchingNames(folder, mask, busy);
    return {std::move(folder), std::move(names)};
}

std::vector<std::string> FolderListing::MatchingNames(const std::string& folder, const std::string& mask,
                                                      const BusyHook& busyHook)
{
    const WildcardMask patterns(mask);
    const std::vector<std::string> names = VisibleFileNames(folder);
    BusyNotice busy(busyHook);
    std::vector<std::string> matching;
    // Pattern by pattern, so a name that two patterns match is listed twice.
    for (const std::string& pattern : patterns.Patterns()) {
        for (const std::string& name : names) {
            if (WildcardMask::Matches(pattern, name)) {
                matching.push_back(name);
                busy.CountName(matching.size());
            }
        }
    }
    std::sort(matching.begin(), matching.end(), ListingLess);
    return matching;
}

} // namespace glim

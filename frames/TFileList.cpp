#include "frames/TFileList.h"

#include "base/Errors.h"
#include "base/IoErrorCodes.h"
#include "frames/DirectoryScan.h"
#include "frames/NaturalOrder.h"
#include "frames/WildcardMask.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace glim {

namespace {

// A read that inserts this many names shows the busy pointer.
constexpr std::size_t kBusyNameCount = 100;
constexpr char kHiddenMark = '.';

// Tells the hook that a long read is busy, and that it ended, also when it
// ends by an error.
class BusyNotice {
public:
    explicit BusyNotice(const TFileList::BusyHook& hook) : hook_(hook) {}
    ~BusyNotice()
    {
        if (shown_)
            hook_(false);
    }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    void CountName(std::size_t inserted)
    {
        if (inserted == kBusyNameCount && hook_) {
            hook_(true);
            shown_ = true;
        }
    }

private:
    const TFileList::BusyHook& hook_;
    bool shown_ = false;
};

std::vector<std::string> VisibleFileNames()
{
    std::vector<std::string> names;
    DirectoryScan scan(".");
    const auto visible = [](const char* name) { return name[0] != kHiddenMark; };
    while (const char* name = scan.NextRegularFile(visible))
        names.emplace_back(name);
    return names;
}

} // namespace

TFileList::TFileList(std::string mask) : mask_(std::move(mask)) {}

const std::string& TFileList::Mask() const noexcept
{
    return mask_;
}

void TFileList::SetMask(std::string mask)
{
    mask_ = std::move(mask);
}

void TFileList::ListFolder(const std::string& path)
{
    if (path.empty())
        return;
    if (path.find('\0') != std::string::npos)
        throw EInOutError(EInOutError::InvalidFilename);
    if (::chdir(path.c_str()) != 0)
        ThrowInOutError(errno);
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    folder_ = error ? path : cwd.string();
    items_ = ReadMatchingNames();
}

std::vector<std::string> TFileList::ReadMatchingNames() const
{
    const WildcardMask mask(mask_);
    const std::vector<std::string> names = VisibleFileNames();
    BusyNotice busy(busyHook_);
    std::vector<std::string> matching;
    // Pattern by pattern, so a name that two patterns match is listed twice.
    for (const std::string& pattern : mask.Patterns()) {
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

const std::string& TFileList::Folder() const noexcept
{
    return folder_;
}

int32_t TFileList::Count() const noexcept
{
    return static_cast<int32_t>(items_.size());
}

const std::string& TFileList::Item(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(index);
    return items_[static_cast<std::size_t>(index)];
}

const std::vector<std::string>& TFileList::Items() const noexcept
{
    return items_;
}

void TFileList::SetBusyHook(BusyHook hook)
{
    busyHook_ = std::move(hook);
}

} // namespace glim

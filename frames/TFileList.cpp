/*
 * Keeps a mask, the folder last listed and that folder's matching names. ListFolder changes the
 * process's current directory and then refreshes the folder and the names.
 */
#include "frames/TFileList.h"

#include "base/Errors.h"
#include "base/IoErrorCodes.h"
#include "frames/FolderListing.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace glim {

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
    // A failed chdir throws before folder_ or items_ changes.
    if (::chdir(path.c_str()) != 0)
        ThrowInOutError(errno);
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    // When the system cannot report the new directory, the path as given is kept.
    folder_ = error ? path : cwd.string();
    // Reads "." because the process is now inside the folder, and a relative path would no longer
    // resolve there.
    items_ = FolderListing::MatchingNames(".", mask_, busyHook_);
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

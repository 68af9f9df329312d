// The window's listing of a folder's files by mask, in sorted order
// (FolderListing's); listing a folder also makes it the process's current
// directory, as the window's lists do.
#pragma once

#include "frames/FolderListing.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glim {

class TFileList {
public:
    explicit TFileList(std::string mask = "*.*");

    const std::string& Mask() const noexcept;
    void SetMask(std::string mask);

    // Enters path's folder and reads its matching names afresh. Throws
    // EInOutError (and changes nothing) when the folder cannot be entered.
    void ListFolder(const std::string& path);

    // The folder last listed, as the system reports it; empty before the first listing.
    const std::string& Folder() const noexcept;
    int32_t Count() const noexcept;
    // Name at index (0-based); throws EStringListError outside 0..Count-1.
    const std::string& Item(int32_t index) const;
    const std::vector<std::string>& Items() const noexcept;

    // Called with true when a read inserts its 100th name and with false when
    // that read ends, so a window can show a busy pointer for long listings.
    using BusyHook = FolderListing::BusyHook;
    void SetBusyHook(BusyHook hook);

private:
    std::string mask_;
    std::string folder_;
    std::vector<std::string> items_;
    BusyHook busyHook_;
};

} // namespace glim

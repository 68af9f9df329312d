// The files of a folder whose names match a mask, in the listing's order,
// read without entering the folder: the process's current directory stays
// the caller's. The window's own two lists enter their folder as well
// (TFileList, on top of this); the command line and the exports do not.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace glim {

struct FolderListing {
    // Called with true when a read counts its 100th name and with false
    // when that read ends, so a window can show a busy pointer.
    using BusyHook = std::function<void(bool busy)>;

    std::string folder; // as the system resolves the path (absolute, links followed)
    std::vector<std::string> names;

    // Lists path's matching regular files (hidden ones passed over). Throws
    // EInOutError, with the system's reason, when the folder cannot be
    // entered (missing, not a folder, not searchable).
    static FolderListing Read(const std::string& path, const std::string& mask, const BusyHook& busy = {});
    // The matching names of a folder known to be one ("." once entered);
    // none when it cannot be read.
    static std::vector<std::string> MatchingNames(const std::string& folder, const std::string& mask,
                                                  const BusyHook& busy = {});
};

} // namespace glim

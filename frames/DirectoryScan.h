// Walks the regular files of one folder. Symbolic links are followed, so a
// link to a file counts as that file; folders, sockets, devices and dangling
// links are passed over.
#pragma once

#include <dirent.h>
#include <string>

namespace glim {

class DirectoryScan {
public:
    // Opens path; a folder that cannot be opened yields no names.
    explicit DirectoryScan(const std::string& path);
    ~DirectoryScan();
    DirectoryScan(const DirectoryScan&) = delete;
    DirectoryScan& operator=(const DirectoryScan&) = delete;

    // Descriptor of the open folder, for openat(); -1 when it is not open.
    int Fd() const noexcept;
    // The next regular file whose name `wanted` accepts, or nullptr after the
    // last one. The name is tested first, so only wanted names cost a look at
    // the file's type. The name stays valid until the next call.
    template <typename Wanted>
    const char* NextRegularFile(Wanted wanted)
    {
        if (dir_ == nullptr)
            return nullptr;
        // A read error ends the walk like the end of the folder does: the
        // names found so far stand.
        while (const dirent* entry = ::readdir(dir_)) {
            if (wanted(entry->d_name) && IsRegularFile(*entry))
                return entry->d_name;
        }
        return nullptr;
    }

private:
    bool IsRegularFile(const dirent& entry) const;

    DIR* dir_ = nullptr;
};

} // namespace glim

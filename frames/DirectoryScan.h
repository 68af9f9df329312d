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

    bool IsOpen() const noexcept { return dir_ != nullptr; }
    // Descriptor of the open folder, for openat(); -1 when it is not open.
    int Fd() const noexcept;
    // The next regular file's name, or nullptr after the last one. The name
    // stays valid until the next call.
    const char* NextRegularFile();

private:
    bool IsRegularFile(const dirent& entry) const;

    DIR* dir_ = nullptr;
};

} // namespace glim

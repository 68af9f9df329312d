// A fresh folder under the system's temporary directory, removed with all its
// contents when the fixture goes away. Tests that change the current
// directory get it back on destruction, so one test cannot leak into the next.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace glimtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Path of name inside the folder, as a string.
    std::string File(std::string_view name) const;
    // Writes bytes to name inside the folder and returns its full path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // Reads a whole file back.
    static std::string Read(const std::filesystem::path& file);

private:
    std::filesystem::path path_;
    std::filesystem::path previousCwd_;
};

} // namespace glimtest

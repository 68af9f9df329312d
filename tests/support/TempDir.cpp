/*
 * Creates a uniquely named folder with mkdtemp under the system temporary directory and remembers
 * the working directory at construction. Destruction goes back to that directory, makes every
 * entry owner-accessible and removes the tree, ignoring all errors so it never throws. File builds
 * paths inside the folder, and Write and Read copy whole files in binary.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace glimtest {

TempDir::TempDir() : previousCwd_(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glimtest-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, null-terminated
    // buffer rather than the string's own storage.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The working directory is restored first, because the process may still be inside the folder
    // about to be removed.
    std::filesystem::current_path(previousCwd_, ignored);
    // Tests may leave read-only files or folders behind; make them removable.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const
{
    return (path_ / name).string();
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const
{
    const std::string file = File(name);
    // An existing file of that name is truncated and replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}

std::string TempDir::Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace glimtest

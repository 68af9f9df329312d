/*
 * Splits and joins '/'-separated paths as plain strings, without touching the file system.
 */
#include "base/Paths.h"

namespace glim {

std::string FolderOfFile(const std::string& chosenPath)
{
    const auto slash = chosenPath.rfind('/');
    // "a/b.txt" gives "a/", and "b.txt" gives "".
    return slash == std::string::npos ? std::string() : chosenPath.substr(0, slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // No second '/' is added, so "a/" and "a" both join "x" to "a/x".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace glim

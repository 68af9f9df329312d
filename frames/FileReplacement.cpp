#include "frames/FileReplacement.h"

#include "base/Paths.h"
#include "frames/ReplacementFile.h"

#include <filesystem>
#include <system_error>

namespace glim {

namespace {

// The current directory as the system reports it; "." when it cannot say
// (the folder was removed meanwhile).
std::string CurrentDirectory()
{
    std::error_code error;
    std::string cwd = std::filesystem::current_path(error).string();
    return error ? std::string(".") : cwd;
}

} // namespace

std::string ShownPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.front() == '/')
        return JoinPath(folder, name);
    const std::string cwd = CurrentDirectory();
    return folder.empty() ? JoinPath(cwd, name) : JoinPath(JoinPath(cwd, folder), name);
}

void ReplaceFileContents(const std::string& folder, const std::string& name,
                         std::string_view bytes, const std::string& shownPath)
{
    ReplacementFile file(folder, name, shownPath);
    file.Write(bytes);
    file.Commit();
}

} // namespace glim

#include "app/ChosenFrame.h"

#include "base/Errors.h"
#include "base/Paths.h"

#include <filesystem>
#include <system_error>

namespace glim {

std::string ChosenFramePath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        throw EInOutError(EInOutError::FileNotFound);
    const std::string absolute = fs::absolute(path).string();
    // Open Frame lists the folder of the chosen file: the folder itself, with
    // its closing '/', names a file inside it.
    return fs::is_directory(status) ? JoinPath(absolute, "") : absolute;
}

} // namespace glim

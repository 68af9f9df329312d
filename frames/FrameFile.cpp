#include "frames/FrameFile.h"

#include "base/Paths.h"
#include "frames/FileReading.h"
#include "frames/FileReplacement.h"
#include "frames/FrameText.h"

#include <filesystem>
#include <system_error>

namespace glim {

namespace {

constexpr std::string_view kFrameExtension = ".frm";

// The current directory as the system reports it; "." when it cannot say
// (the folder was removed meanwhile).
std::string CurrentDirectory()
{
    std::error_code error;
    std::string cwd = std::filesystem::current_path(error).string();
    return error ? std::string(".") : cwd;
}

// The full path error messages name: a relative folder counts from the
// current directory.
std::string ShownPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.front() == '/')
        return JoinPath(folder, name);
    const std::string cwd = CurrentDirectory();
    return folder.empty() ? JoinPath(cwd, name) : JoinPath(JoinPath(cwd, folder), name);
}

void WriteFrameText(const std::string& folder, int32_t n, const std::string& text)
{
    const std::string name = FrameFileName(n);
    const std::string shownPath = ShownPath(folder, name);
    if (HasOnlyCrLfBreaks(text)) {
        ReplaceFileContents(folder, name, text, shownPath);
        return;
    }
    ReplaceFileContents(folder, name, NormaliseLineBreaks(text), shownPath);
}

} // namespace

std::string FrameFileName(int32_t n)
{
    return std::to_string(n) + std::string(kFrameExtension);
}

void WriteFrameFile(int32_t n, const std::string& text)
{
    WriteFrameText(std::string(), n, text);
}

void WriteFrameFile(const std::string& folder, int32_t n, const std::string& text)
{
    WriteFrameText(folder, n, text);
}

std::string ReadFrameFile(const std::string& path)
{
    const OpenedFile file = OpenForReading(path);
    std::string buffer = ReadAll(file, kFrameTextLead);
    // The caller gets the whole frame text or an error; the file is closed
    // either way when file goes out of scope.
    return FrameTextFromLeadBuffer(std::move(buffer));
}

} // namespace glim

#include "frames/SequenceFolder.h"

#include "base/Errors.h"
#include "frames/ColourFile.h"
#include "frames/AsciiCase.h"
#include "frames/DirectoryScan.h"
#include "frames/FrameFile.h"
#include "frames/WildcardMask.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace glim {

namespace {

constexpr std::string_view kFoldersOwnExtension = ".frames";

bool IsFrameFile(const char* name)
{
    return WildcardMask::Matches(kFrameMask, name);
}

// A frame file, or the colour file of one: what a frame number names.
bool IsFrameOrColourFile(const char* name)
{
    return IsFrameFile(name) || WildcardMask::Matches(kColourMask, name);
}

// The frame number of a frame file's or colour file's name ("12.frm",
// "12.colours", in any letter case), or 0 for another name.
int64_t FrameNumberOf(std::string_view name)
{
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot == std::string_view::npos || name[0] == '0')
        return 0;
    const std::string_view extension = name.substr(dot);
    if (!EqualIgnoringAsciiCase(extension, kFrameMask.substr(1)) &&
        !EqualIgnoringAsciiCase(extension, kColourMask.substr(1)))
        return 0;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dot, number);
    if (error != std::errc() || end != name.data() + dot)
        return 0;
    return number;
}

} // namespace

std::string SequenceFolder::BesideSource(const std::string& sourceFile)
{
    const std::filesystem::path source(sourceFile);
    std::filesystem::path folder = source;
    folder.replace_extension();
    if (folder == source || folder.filename().empty())
        folder += kFoldersOwnExtension;
    return folder.string();
}

SequenceFolder::SequenceFolder(std::string folder, bool replace) : folder_(std::move(folder)), replace_(replace)
{
    std::error_code error;
    made_ = std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_, error)) {
        // Taken before absolute() below, which clears an error code it is given.
        const int cause = error ? error.value() : ENOTDIR;
        std::error_code ignored;
        throw EFCreateError(std::filesystem::absolute(folder_, ignored).string(),
                            std::generic_category().message(cause));
    }
    if (replace_)
        return;
    DirectoryScan scan(folder_);
    if (scan.NextRegularFile(IsFrameFile) != nullptr)
        throw EFramesPresent();
}

SequenceFolder::~SequenceFolder()
{
    // remove() takes only an empty folder; a folder with frames, or with
    // anything else, stays.
    std::error_code ignored;
    if (made_)
        std::filesystem::remove(folder_, ignored);
}

void SequenceFolder::Complete(int32_t frames) const
{
    if (!replace_)
        return;
    std::vector<std::string> stale;
    {
        DirectoryScan scan(folder_);
        while (const char* name = scan.NextRegularFile(IsFrameOrColourFile)) {
            if (FrameNumberOf(name) > frames)
                stale.emplace_back(name);
        }
    }
    for (const std::string& name : stale) {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(folder_) / name, error);
        if (error)
            throw EOSError(error.value(), error.message());
    }
}

} // namespace glim

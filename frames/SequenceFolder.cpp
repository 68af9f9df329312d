#include "frames/SequenceFolder.h"

#include "base/Errors.h"
#include "frames/ColourFile.h"
#include "frames/AsciiCase.h"
#include "frames/DirectoryScan.h"
#include "frames/FrameFile.h"
#include "frames/WildcardMask.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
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

// The name without the extension of a frame file or its colour file (in
// any letter case), or nothing for another name.
std::optional<std::string_view> StemOf(std::string_view name)
{
    for (const std::string_view mask : {kFrameMask, kColourMask}) {
        const std::string_view extension = mask.substr(1); // after the '*'
        if (name.size() >= extension.size() &&
            EqualIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension))
            return name.substr(0, name.size() - extension.size());
    }
    return std::nullopt;
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Whether a stem spells a whole number in any way the listing's order or
// a person would read as one: blanks around it, a sign, leading zeros, any
// length ("007", "+11", " 10", "99999999999999999999").
bool SpellsANumber(std::string_view stem)
{
    while (!stem.empty() && IsAsciiSpace(stem.front()))
        stem.remove_prefix(1);
    while (!stem.empty() && IsAsciiSpace(stem.back()))
        stem.remove_suffix(1);
    if (!stem.empty() && (stem.front() == '+' || stem.front() == '-'))
        stem.remove_prefix(1);
    return !stem.empty() && std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One of the names a run of `frames` frames writes: n.frm or n.colours for
// n from 1 to frames, spelt as the run spells them.
bool IsWrittenName(std::string_view name, std::string_view stem, int32_t frames)
{
    int32_t number = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    if (error != std::errc() || end != stem.data() + stem.size() || number < 1 || number > frames)
        return false;
    return name == FrameFileName(number) || name == ColourFile::Name(number);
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
    DirectoryScan scan(folder_);
    if (!replace_) {
        if (scan.NextRegularFile(IsFrameFile) != nullptr)
            throw EFramesPresent();
        return;
    }
    std::string others;
    while (const char* name = scan.NextRegularFile(IsFrameFile)) {
        if (!SpellsANumber(*StemOf(name)))
            others += (others.empty() ? "" : ", ") + std::string(name);
    }
    if (!others.empty())
        throw EOtherFramesPresent(others);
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
            const std::string_view stem = *StemOf(name);
            if (SpellsANumber(stem) && !IsWrittenName(name, stem, frames))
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

/*
 * Decides what a dropped path is for from the path alone: a folder opens as a sequence, and so
 * does a name matching the frame mask.
 */
#include "app/DropUse.h"

#include "frames/FrameFile.h"
#include "frames/WildcardMask.h"

#include <filesystem>
#include <system_error>

namespace glim {

DropUse DropUseOf(const std::string& path)
{
    std::error_code error;
    // A path whose status cannot be read counts as no folder, and its name still decides.
    if (std::filesystem::is_directory(path, error))
        return DropUse::OpenSequence;
    const std::string name = std::filesystem::path(path).filename().string();
    return WildcardMask::Matches(kFrameMask, name) ? DropUse::OpenSequence : DropUse::Convert;
}

} // namespace glim

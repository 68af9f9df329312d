// glimtrace-cli convert FOLDER: every "*.bmp" picture of FOLDER (or every
// picture --mask picks, read through FFmpeg) becomes a frame file 1.frm,
// 2.frm, ... there, through the same picture run as the window's Convert
// Pictures.

#include "batch/FolderPictures.h"
#include "batch/TBatchConverter.h"
#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "cli/ConvertRun.h"
#include "cli/MediaCalls.h"
#include "frames/FolderListing.h"

#include <iostream>

namespace glimcli {

int ConvertFolder(const ConvertOptions& options)
{
    const std::string& folder = *options.operand;
    const std::string mask = options.mask.value_or(std::string(glim::kPictureMask));
    glim::FolderListing listing;
    try {
        listing = glim::FolderListing::Read(folder, mask);
    } catch (const std::exception& error) {
        return Fail("cannot enter folder " + Quoted(folder) + ": " + error.what());
    }
    if (listing.names.empty())
        return Fail("no pictures (" + mask + ") in folder " + Quoted(folder));
    // The window's BMP pictures go through its own loader, as there; the
    // pictures a mask picks may be of any kind.
    glim::FolderPictures pictures(std::move(listing), options.mask ? AnyPictureLoader() : glim::FolderPictures::Loader());
    // --cell-aspect is a file's, but --for terminal lays a folder's
    // pictures out for a terminal's cells too.
    ConvertRun run(options.resolution, "picture", CellOf(options), options.glyphs, options.colour,
                   RampFace(options));
    return run.Run(pictures, pictures.Folder(), [](int32_t) -> int {
        std::cout << glim::kConvertCompleteStatus << std::endl;
        return ExitOk;
    });
}

} // namespace glimcli

/*
 * Keeps its own copy of the folder and its file names, and loads picture n (numbered from 1) by
 * joining the folder with the name. The picture is read through the given loader, or through
 * TBitmap::LoadFromFile when none is given.
 */
#include "batch/FolderPictures.h"

#include "base/Paths.h"

namespace glim {

FolderPictures::FolderPictures(const TFileList& listing, Loader loader)
    : FolderPictures(FolderListing{listing.Folder(), listing.Items()}, std::move(loader))
{
}

FolderPictures::FolderPictures(FolderListing listing, Loader loader)
    : folder_(std::move(listing.folder)), names_(std::move(listing.names)), loader_(std::move(loader))
{
}

std::optional<int32_t> FolderPictures::Count() const
{
    return static_cast<int32_t>(names_.size());
}

bool FolderPictures::Has(int32_t n)
{
    return n >= 1 && static_cast<std::size_t>(n) <= names_.size();
}

const std::string& FolderPictures::Name(int32_t n) const
{
    // at throws std::out_of_range for n outside 1..count; n = 0 becomes a huge size_t index and
    // fails the same way.
    return names_.at(static_cast<std::size_t>(n - 1));
}

void FolderPictures::Load(int32_t n, TBitmap& bitmap, const PictureUse&)
{
    const std::string path = JoinPath(folder_, Name(n));
    if (loader_)
        loader_(path, bitmap);
    else
        bitmap.LoadFromFile(path);
}

} // namespace glim

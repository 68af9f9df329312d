#include "batch/FolderPictures.h"

#include "base/Paths.h"

namespace glim {

FolderPictures::FolderPictures(const TFileList& listing) : folder_(listing.Folder()), names_(listing.Items()) {}

int32_t FolderPictures::Count() const
{
    return static_cast<int32_t>(names_.size());
}

const std::string& FolderPictures::Name(int32_t n) const
{
    return names_.at(static_cast<std::size_t>(n - 1));
}

void FolderPictures::Load(int32_t n, TBitmap& bitmap)
{
    bitmap.LoadFromFile(JoinPath(folder_, Name(n)));
}

} // namespace glim

// The pictures a folder listing counted, as a run's sequence.
#pragma once

#include "pictures/IPictureSequence.h"
#include "frames/FolderListing.h"
#include "frames/TFileList.h"

#include <functional>
#include <string>
#include <vector>

namespace glim {

class FolderPictures : public IPictureSequence {
public:
    // Reads a picture file into a bitmap; TBitmap::LoadFromFile by default.
    using Loader = std::function<void(const std::string& path, TBitmap& bitmap)>;

    // Copies the list's folder and names: a command handled during the run
    // may list another folder through the same list (a nested run) or move
    // the current directory (Open Frame); this sequence keeps its own and
    // reaches its files by full path.
    explicit FolderPictures(const TFileList& listing, Loader loader = {});
    explicit FolderPictures(FolderListing listing, Loader loader = {});

    std::optional<int32_t> Count() const override;
    bool Has(int32_t n) override;
    const std::string& Name(int32_t n) const override;
    void Load(int32_t n, TBitmap& bitmap, const PictureUse& use) override;

    const std::string& Folder() const noexcept { return folder_; }

private:
    std::string folder_;
    std::vector<std::string> names_;
    Loader loader_;
};

} // namespace glim

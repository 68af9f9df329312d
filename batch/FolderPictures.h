// The pictures a folder listing counted, as a run's sequence.
#pragma once

#include "batch/IPictureSequence.h"
#include "frames/TFileList.h"

#include <string>
#include <vector>

namespace glim {

class FolderPictures : public IPictureSequence {
public:
    // Copies the list's folder and names: a command handled during the run
    // may list another folder through the same list (a nested run) or move
    // the current directory (Open Frame); this sequence keeps its own and
    // reaches its files by full path.
    explicit FolderPictures(const TFileList& listing);

    int32_t Count() const override;
    const std::string& Name(int32_t n) const override;
    void Load(int32_t n, TBitmap& bitmap) override;

    const std::string& Folder() const noexcept { return folder_; }

private:
    std::string folder_;
    std::vector<std::string> names_;
};

} // namespace glim

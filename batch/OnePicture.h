// One picture file as a run's sequence of one: a BMP given where a video
// could be, read by the program's own loader.
#pragma once

#include "batch/IPictureSequence.h"

#include <string>

namespace glim {

class OnePicture : public IPictureSequence {
public:
    explicit OnePicture(std::string file);

    std::optional<int32_t> Count() const override;
    bool Has(int32_t n) override;
    const std::string& Name(int32_t n) const override;
    void Load(int32_t n, TBitmap& bitmap, const PictureUse& use) override;

private:
    std::string file_;
};

} // namespace glim

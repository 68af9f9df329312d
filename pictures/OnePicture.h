// One picture file as a run's sequence of one: a BMP given where a video
// could be, read by the program's own loader.
#pragma once

#include "base/SourceInput.h"
#include "pictures/IPictureSequence.h"

#include <optional>
#include <string>

namespace glim {

class OnePicture : public IPictureSequence {
public:
    explicit OnePicture(std::string file);
    // The picture of a source already open (standard input, a pipe), read
    // once; `name` names it in the run.
    OnePicture(std::string name, SourceInput source);

    std::optional<int32_t> Count() const override;
    bool Has(int32_t n) override;
    const std::string& Name(int32_t n) const override;
    // A source's picture loads once; loading it again is EInvalidOperation.
    void Load(int32_t n, TBitmap& bitmap, const PictureUse& use) override;

private:
    std::string file_;
    std::optional<SourceInput> source_;
    bool sourceRead_ = false;
};

} // namespace glim

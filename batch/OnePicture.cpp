/*
 * A sequence of one: picture 1 is the file, named by its path and read whole into the bitmap
 * whatever the use asks.
 */
#include "batch/OnePicture.h"

namespace glim {

OnePicture::OnePicture(std::string file) : file_(std::move(file))
{
}

std::optional<int32_t> OnePicture::Count() const
{
    return 1;
}

bool OnePicture::Has(int32_t n)
{
    return n == 1;
}

const std::string& OnePicture::Name(int32_t) const
{
    return file_;
}

void OnePicture::Load(int32_t, TBitmap& bitmap, const PictureUse&)
{
    bitmap.LoadFromFile(file_);
}

} // namespace glim

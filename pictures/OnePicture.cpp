/*
 * Serves one picture as a sequence of one: a file is reloaded from its path on each Load, while an
 * open source loads only once.
 */
#include "pictures/OnePicture.h"

#include "base/Errors.h"

namespace glim {

OnePicture::OnePicture(std::string file) : file_(std::move(file))
{
}

OnePicture::OnePicture(std::string name, SourceInput source) : file_(std::move(name)), source_(std::move(source))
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
    if (!source_) {
        bitmap.LoadFromFile(file_);
        return;
    }
    if (sourceRead_)
        throw EInvalidOperation("a source is read once");
    // Set before loading, so a read that fails also uses up the source.
    sourceRead_ = true;
    bitmap.LoadFromSource(*source_);
}

} // namespace glim

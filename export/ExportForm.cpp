/*
 * Maps an output path's extension to an export form, and tells which forms are drawn as pictures.
 */
#include "export/ExportForm.h"

#include "frames/AsciiCase.h"

#include <array>

namespace glim {

namespace {

struct Extension {
    std::string_view text;
    ExportForm form;
};

constexpr std::array<Extension, 5> kExtensions = {{
    {".cast", ExportForm::Cast},
    {".html", ExportForm::Html},
    {".gif", ExportForm::Gif},
    {".mp4", ExportForm::Mp4},
    {".webm", ExportForm::WebM},
}};

} // namespace

std::optional<ExportForm> FormOfPath(std::string_view path) noexcept
{
    // Only the part after the last slash is searched, so a dot in a directory name
    // ("dir.gif/clip") gives no form.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that is only the extension (".gif") has none: it is a hidden file's name.
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    // The text from the last dot on, so "a.tar.gif" is a Gif and "x/Movie.MP4" is an Mp4.
    const std::string_view extension = name.substr(dot);
    for (const Extension& known : kExtensions)
        if (EqualIgnoringAsciiCase(extension, known.text))
            return known.form;
    return std::nullopt;
}

bool IsPictureForm(ExportForm form) noexcept
{
    return form == ExportForm::Gif || form == ExportForm::Mp4 || form == ExportForm::WebM;
}

} // namespace glim

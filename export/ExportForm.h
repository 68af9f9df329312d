// The file forms an export writes, told by the output's extension.
#pragma once

#include <optional>
#include <string_view>

namespace glim {

enum class ExportForm { Cast, Html, Gif, Mp4, WebM };

// The form of a file named path (its extension, in any letter case), or
// nothing for an extension of no form.
std::optional<ExportForm> FormOfPath(std::string_view path) noexcept;

// True for the forms made of pictures (drawn with the face).
bool IsPictureForm(ExportForm form) noexcept;

} // namespace glim

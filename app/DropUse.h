// What a path dropped on the window is for. A frame file or a folder opens
// as a sequence, as Open Frame would; any other file is a source whose
// frames the window converts (a video, an animated GIF, a picture).
#pragma once

#include <string>

namespace glim {

enum class DropUse { OpenSequence, Convert };

// Looks at the path only: a folder (a link to one too) or a name that
// matches "*.frm" in any letter case, present or not, opens.
DropUse DropUseOf(const std::string& path);

} // namespace glim

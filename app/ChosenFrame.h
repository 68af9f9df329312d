// A frame file or a sequence folder named outside the Open Frame dialog (a
// drop, the command line), as the path the dialog would have given.
#pragma once

#include <string>

namespace glim {

// path made absolute against the current folder, as bytes: nothing in it is
// resolved or interpreted. A folder becomes a path inside it, so that its own
// frames are listed. Throws EInOutError when nothing exists at path.
std::string ChosenFramePath(const std::string& path);

} // namespace glim

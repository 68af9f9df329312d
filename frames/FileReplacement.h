// Replacing a file so that it never holds a half-written state: the new
// bytes go to a temporary file beside it, which is then renamed over it.
#pragma once

#include <string>
#include <string_view>

namespace glim {

// Replaces (or creates) the file name inside folder ("" is the current
// directory) with exactly bytes. shownPath names the file in error messages.
// Throws EFCreateError when the file may not be written or the folder takes
// no new file, and EWriteError (with the errno of the failure) when the
// bytes cannot all be stored; in both cases the old file is left as it was
// and no temporary file remains.
// The full path error messages name for name inside folder: a relative
// folder counts from the current directory.
std::string ShownPath(const std::string& folder, const std::string& name);

void ReplaceFileContents(const std::string& folder, const std::string& name,
                         std::string_view bytes, const std::string& shownPath);

} // namespace glim

#include "frames/FileReplacement.h"

#include "frames/ReplacementFile.h"

namespace glim {

void ReplaceFileContents(const std::string& folder, const std::string& name,
                         std::string_view bytes, const std::string& shownPath)
{
    ReplacementFile file(folder, name, shownPath);
    file.Write(bytes);
    file.Commit();
}

} // namespace glim

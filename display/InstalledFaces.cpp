#include "display/InstalledFaces.h"

#include <algorithm>

namespace glim {

const InstalledFace* InstalledFaceNamed(std::string_view name) noexcept
{
    const auto found = std::find_if(kInstalledFaces.begin(), kInstalledFaces.end(),
                                    [name](const InstalledFace& face) { return name == face.name; });
    return found == kInstalledFaces.end() ? nullptr : &*found;
}

} // namespace glim

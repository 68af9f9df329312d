/*
 * Finds an installed face by its short name, and loads a list of faces, keeping those whose files
 * read and skipping the rest.
 */
#include "display/InstalledFaces.h"

#include "base/Errors.h"

#include <algorithm>

namespace glim {

const InstalledFace* InstalledFaceNamed(std::string_view name) noexcept
{
    const auto found = std::find_if(kInstalledFaces.begin(), kInstalledFaces.end(),
                                    [name](const InstalledFace& face) { return name == face.name; });
    return found == kInstalledFaces.end() ? nullptr : &*found;
}

std::vector<LoadedFace> LoadInstalledFaces(std::span<const InstalledFace> faces)
{
    std::vector<LoadedFace> loaded;
    for (const InstalledFace& face : faces) {
        try {
            // Only Exception is caught, so anything else Load throws still leaves this function.
            loaded.push_back({&face, Cp437Face::Load(face.path)});
        } catch (const Exception&) {
            // missing or broken: the next face stands in
        }
    }
    return loaded;
}

} // namespace glim

/*
 * Loads each face path once into a function-local map and returns references that later inserts
 * leave valid.
 */
#include "FaceCache.h"

#include <map>
#include <string>

namespace facetest {

const glim::Cp437Face& Installed(const char* path)
{
    static std::map<std::string, glim::Cp437Face> faces;
    auto found = faces.find(path);
    if (found == faces.end())
        found = faces.emplace(path, glim::Cp437Face::Load(path)).first;
    return found->second;
}

} // namespace facetest

// The folder that holds the program's own executable, where the open dialogs
// start: the path cut before its last '/', keeping the '/' only for the root.
#pragma once

#include <string>

namespace glim {

std::string FolderOfPath(const std::string& executablePath);
// The running program's folder (Qt reads /proc/self/exe).
std::string ExecutableFolder();

} // namespace glim

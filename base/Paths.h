// File paths as the program builds them: plain strings, '/' between parts.
#pragma once

#include <string>

namespace glim {

// The chosen file's path up to and including its last '/'; empty when the
// path holds no folder part. The folder a chosen file asks to list.
std::string FolderOfFile(const std::string& chosenPath);

// `name` inside `folder`, with one '/' between them; just `name` when the
// folder is empty (the current one).
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace glim

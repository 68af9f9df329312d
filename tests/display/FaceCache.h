// The installed faces the display tests draw with (scripts/setup.sh
// installs them), each read once for the whole test program.
#pragma once

#include "display/Cp437Face.h"

namespace facetest {

const glim::Cp437Face& Installed(const char* path);

} // namespace facetest

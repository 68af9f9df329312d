// The text a conversion run (window, command line) makes of a BMP file at
// a quality: fixed distortion, shaded by the mean. What the tests of
// frames made some other way compare against.
#pragma once

#include <string>

namespace glimtest {

std::string RunTextOfBmp(const std::string& bmp, int quality);

} // namespace glimtest

// Values fixed when the program is built (CMake cache variables
// GLIM_DONATION_ADDRESS, GLIM_BLOG_ADDRESS; the version is the project's).
#pragma once

namespace glim {

// Shown by Help > Make a Donation, in the status bar and the donation panel.
extern const char* const DonationAddress;
// Opened by Help > My Blog with the desktop's handler for web addresses.
extern const char* const BlogAddress;
// The program's version, "1.0.0.0".
extern const char* const ProgramVersion;

} // namespace glim

/*
 * Gives the build's macro values the names the program reads.
 */
#include "app/BuildSettings.h"

namespace glim {

const char* const DonationAddress = GLIM_DONATION_ADDRESS;
const char* const BlogAddress = GLIM_BLOG_ADDRESS;
const char* const ProgramVersion = GLIM_VERSION;

} // namespace glim

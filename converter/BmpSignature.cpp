/*
 * Tells from a file's first two bytes, or their absence, whether it is a BMP file.
 */
#include "converter/BmpSignature.h"

#include "base/Errors.h"
#include "base/WholeFile.h"

namespace glim {

bool StartsAsBmp(int fd)
{
    std::array<char, kBmpSignature.size()> start{};
    const ReadResult read = ReadUpTo(fd, start.data(), start.size());
    if (read.error != 0)
        throw EReadError();
    // A one-byte read is neither empty nor a match, so it is refused.
    return read.bytes == 0 || (read.bytes == start.size() && start == kBmpSignature);
}

bool IsBmpFile(const std::string& fileName)
{
    return StartsAsBmp(OpenFileForReading(fileName).Get());
}

} // namespace glim

// Feeds arbitrary bytes to ReadFrameFile through an in-memory file and checks
// the result against a plain second reading of the line rule, written here
// step by step as the rule reads. Also checks that no descriptor stays open
// and that normalised text holds CR LF breaks only.
#include "frames/FrameFile.h"
#include "frames/FrameText.h"

#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr unsigned char kLF = 10;
constexpr unsigned char kCR = 13;
constexpr unsigned char kCtrlZ = 26;

// The line rule, byte by byte: LF or CR LF ends a line, a lone CR is
// dropped, the first Ctrl-Z ends the line and the reading; every line goes
// into the text after a CR LF.
std::string ReferenceFrameText(const std::uint8_t* data, std::size_t size)
{
    std::string text;
    std::size_t i = 0;
    while (i < size && data[i] != kCtrlZ) {
        std::string line;
        while (i < size) {
            const std::uint8_t b = data[i];
            if (b == kLF) {
                ++i;
                break;
            }
            if (b == kCR) {
                const bool pair = i + 1 < size && data[i + 1] == kLF;
                i += pair ? 2 : 1;
                if (pair)
                    break;
                continue;
            }
            if (b == kCtrlZ) {
                i = size;
                break;
            }
            line += static_cast<char>(b);
            ++i;
        }
        text += "\r\n";
        text += line;
    }
    return text;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

int memoryFile = -1;
std::string memoryFilePath;
int lowestFreeFd = -1;

int LowestFreeFd()
{
    const int probe = ::dup(0);
    ::close(probe);
    return probe;
}

// libFuzzer's own threads open files for a moment now and then (and on a
// loaded machine that moment can be long), so a descriptor counts as leaked
// only when it is still taken after two seconds; then it says what it is.
bool NoDescriptorLeft()
{
    constexpr int kLooks = 2000;
    constexpr useconds_t kPause = 1000;
    for (int look = 0; look < kLooks; ++look) {
        if (LowestFreeFd() == lowestFreeFd)
            return true;
        ::usleep(kPause);
    }
    char target[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(lowestFreeFd);
    if (::readlink(link.c_str(), target, sizeof target - 1) > 0)
        std::fprintf(stderr, "descriptor %d is %s\n", lowestFreeFd, target);
    return false;
}

std::string WithoutBreaks(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        if (c != '\r' && c != '\n')
            kept += c;
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    memoryFile = ::memfd_create("frame", MFD_CLOEXEC);
    if (memoryFile < 0)
        std::abort();
    memoryFilePath = "/proc/self/fd/" + std::to_string(memoryFile);
    lowestFreeFd = LowestFreeFd();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (::ftruncate(memoryFile, 0) != 0)
        std::abort();
    std::size_t written = 0;
    while (written < size) {
        const ssize_t put = ::pwrite(memoryFile, data + written, size - written, static_cast<off_t>(written));
        if (put <= 0)
            std::abort();
        written += static_cast<std::size_t>(put);
    }
    const std::string expected = ReferenceFrameText(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    Check(glim::ReadFrameFile(memoryFilePath) == expected, "ReadFrameFile");
    Check(glim::FrameTextFromBytes(bytes) == expected, "FrameTextFromBytes");
    Check(NoDescriptorLeft(), "a descriptor stayed open");

    const std::string normalised = glim::NormaliseLineBreaks(bytes);
    Check(glim::HasOnlyCrLfBreaks(normalised), "normalised text has lone breaks");
    Check(WithoutBreaks(normalised) == WithoutBreaks(bytes), "normalising changed other bytes");
    return 0;
}

#include "frames/FrameFile.h"

#include "frames/ColourFile.h"
#include "frames/FileReading.h"
#include "frames/FileReplacement.h"
#include "frames/FrameText.h"

namespace glim {

namespace {

constexpr std::string_view kFrameExtension = ".frm";

void WriteFrameText(const std::string& folder, int32_t n, const std::string& text)
{
    const std::string name = FrameFileName(n);
    const std::string shownPath = ShownPath(folder, name);
    if (HasOnlyCrLfBreaks(text)) {
        ReplaceFileContents(folder, name, text, shownPath);
        return;
    }
    ReplaceFileContents(folder, name, NormaliseLineBreaks(text), shownPath);
}

} // namespace

std::string FrameFileName(int32_t n)
{
    return std::to_string(n) + std::string(kFrameExtension);
}

void WriteFrameFile(const std::string& folder, int32_t n, const std::string& text)
{
    WriteFrameText(folder, n, text);
}

void WriteFrameFile(const std::string& folder, int32_t n, const std::string& text, const ColourGrid& grid)
{
    // The colours go first, so a reader that sees the new frame finds its
    // colours beside it. Either order is safe: a colour file counts only
    // for the frame text whose hash it holds, so a stop between the two
    // writes (a crash, a full disk) pairs new colours with the old frame,
    // or the new frame with the old colours, and either way the colours
    // are ignored, never shown on a frame they were not made for.
    ColourFile::Write(folder, n, text, grid);
    WriteFrameText(folder, n, text);
}

std::string ReadFrameFile(const std::string& path)
{
    const OpenedFile file = OpenForReading(path);
    std::string buffer = ReadAll(file, kFrameTextLead, kMostFrameFileBytes);
    // The caller gets the whole frame text or an error; the file is closed
    // either way when file goes out of scope.
    return FrameTextFromLeadBuffer(std::move(buffer));
}

} // namespace glim

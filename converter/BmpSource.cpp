#include "converter/BmpSource.h"

#include "base/Errors.h"
#include "converter/BmpHeader.h"
#include "converter/PictureHeapBudget.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace glim {

namespace {

// A stream is measured as a file that tells no size.
constexpr std::uint64_t kStreamBudget = PictureHeapBudget(0);
// The first block holds any headers.
static_assert(kReadChunk >= kMostBmpHeaderBytes);

// A read that gave up ends the load with its reason.
void CheckRead(const ReadResult& read)
{
    if (read.stopped)
        throw EStopped();
    if (read.error != 0)
        throw EReadError();
}

// Reads on into `buffer`, which holds `used` bytes, until `limit` bytes are
// in or the source ends. The buffer grows as the bytes come, doubling up to
// the limit, so a claim alone takes no memory.
void ReadOn(SourceInput& source, ByteBuffer& buffer, std::size_t& used, std::uint64_t limit)
{
    while (used < limit) {
        if (used == buffer.Size()) {
            const std::uint64_t doubled = std::max<std::uint64_t>(std::uint64_t{buffer.Size()} * 2, kReadChunk);
            ByteBuffer bigger(static_cast<std::size_t>(std::min(doubled, limit)));
            std::memcpy(bigger.Data(), buffer.Data(), used);
            buffer = std::move(bigger);
        }
        const ReadResult read = source.Read(buffer.Data() + used, buffer.Size() - used);
        used += read.bytes;
        CheckRead(read);
        if (read.atEnd)
            break;
    }
    buffer.Truncate(used);
}

// The most bytes of the stream its picture may take, from its headers.
std::uint64_t MostStreamBytes(const BmpHeader& header)
{
    // The file's bytes and the decoded raster are held together.
    if (header.IsRunLength()) {
        if (header.imageBytes >= kStreamBudget)
            throw EInvalidGraphic();
        return kStreamBudget - header.imageBytes;
    }
    // The rows stay in the file's bytes, which end with the last row.
    const std::uint64_t end = std::uint64_t{header.pixelOffset} + header.imageBytes;
    if (end > kStreamBudget)
        throw EInvalidGraphic();
    return end;
}

// The headers, once the bytes in hand hold them all.
std::optional<BmpHeader> HeadersIn(const ByteBuffer& buffer, std::size_t used)
{
    try {
        return ParseBmpHeadersOnly(buffer.Data(), used);
    } catch (const EReadError&) {
        return std::nullopt;
    }
}

// Reads as the bytes come until the headers are in: a writer that keeps
// the pipe open after a small picture is not waited for.
BmpHeader ReadHeaders(SourceInput& source, ByteBuffer& buffer, std::size_t& used)
{
    for (;;) {
        const ReadResult read = source.ReadSome(buffer.Data() + used, buffer.Size() - used);
        used += read.bytes;
        CheckRead(read);
        if (std::optional<BmpHeader> header = HeadersIn(buffer, used))
            return std::move(*header);
        if (read.atEnd || used >= kMostBmpHeaderBytes)
            return ParseBmpHeadersOnly(buffer.Data(), used); // throws what is wrong
    }
}

ByteBuffer ReadStream(SourceInput& source)
{
    ByteBuffer buffer(kReadChunk);
    std::size_t used = 0;
    if (source.Peek(1).empty())
        return ByteBuffer();
    const BmpHeader header = ReadHeaders(source, buffer, used);
    const std::uint64_t most = MostStreamBytes(header);
    // Run-length data ends where its stream does: one byte past the most
    // tells a stream longer than the budget.
    ReadOn(source, buffer, used, header.IsRunLength() ? most + 1 : most);
    if (header.IsRunLength() && used > most)
        throw EInvalidGraphic();
    return buffer;
}

} // namespace

ByteBuffer ReadBmpSource(SourceInput& source)
{
    if (!source.Seekable())
        return ReadStream(source);
    // One byte more than the length, so the read that finds the end of the
    // file needs no second block.
    ByteBuffer buffer(static_cast<std::size_t>(source.Size()) + 1);
    std::size_t used = 0;
    ReadOn(source, buffer, used, std::numeric_limits<std::uint64_t>::max());
    return buffer;
}

} // namespace glim

/*
 * Inflates one gzip member into a vector grown in 16 KiB steps up to the caller's cap, and hands
 * back input without the gzip magic unchanged under the same cap.
 */
#include "display/Gunzip.h"

#include "base/Errors.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace glim {
namespace {

constexpr std::uint8_t kGzipMagic0 = 0x1F;
constexpr std::uint8_t kGzipMagic1 = 0x8B;
// Window bits that tell zlib to expect a gzip header and trailer.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;
constexpr std::size_t kOutputStep = 16 * 1024;

bool IsGzip(std::span<const std::uint8_t> data) noexcept
{
    return data.size() >= 2 && data[0] == kGzipMagic0 && data[1] == kGzipMagic1;
}

// Frees the stream however the inflation ends.
struct InflateScope {
    z_stream& stream;
    ~InflateScope() { inflateEnd(&stream); }
};

} // namespace

std::vector<std::uint8_t> Gunzip(std::span<const std::uint8_t> data, std::size_t maxBytes)
{
    if (!IsGzip(data)) {
        if (data.size() > maxBytes)
            throw EInvalidFont("file too large");
        return {data.begin(), data.end()};
    }
    // zlib counts its input in uInt, so a larger buffer could not be handed to it in one piece.
    if (data.size() > UINT_MAX)
        throw EInvalidFont("file too large");
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        throw EInvalidFont("cannot start inflating");
    // Built only after a successful init, so inflateEnd runs only on a started stream, whether the
    // loop returns or throws.
    const InflateScope scope{stream};
    stream.next_in = const_cast<Bytef*>(data.data()); // zlib's API is not const-correct
    stream.avail_in = static_cast<uInt>(data.size());
    std::vector<std::uint8_t> out;
    for (;;) {
        const std::size_t done = out.size();
        if (done >= maxBytes)
            throw EInvalidFont("inflates past its size limit");
        // With maxBytes 40000 the buffer grows to 16384, 32768, then 40000; a stream still going
        // after that trips the check above.
        out.resize(std::min(maxBytes, done + kOutputStep));
        stream.next_out = out.data() + done;
        stream.avail_out = static_cast<uInt>(out.size() - done);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        // Trims the unused room, so out.size() is always the count produced so far.
        out.resize(out.size() - stream.avail_out);
        if (rc == Z_STREAM_END)
            return out;
        if (rc != Z_OK)
            throw EInvalidFont("damaged gzip data");
        // All input consumed, room left and no stream end: the member is cut short.
        if (stream.avail_in == 0 && stream.avail_out != 0)
            throw EInvalidFont("gzip data ends early");
    }
}

} // namespace glim

// The console face: gzip and PSF reading of outside files, and every frame
// byte's 8 x 8 glyph.
#include "base/Errors.h"
#include "display/Cp437.h"
#include "display/Cp437Face.h"
#include "display/Gunzip.h"
#include "display/PsfFont.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A PSF1 font of 256 8 x 8 glyphs, glyph g filled with byte g, and a
// Unicode table naming U+0100 + g for glyph g.
Bytes Psf1()
{
    Bytes b = {0x36, 0x04, 0x02, 8};
    for (int g = 0; g < 256; ++g)
        b.insert(b.end(), 8, static_cast<std::uint8_t>(g));
    for (int g = 0; g < 256; ++g) {
        Put16(b, 0x100 + static_cast<std::uint32_t>(g));
        Put16(b, 0xFFFF);
    }
    return b;
}

// A PSF2 font of two 10 x 3 glyphs (two bytes a row); glyph 1 is named by
// "é" and by a combining sequence that must not count as a character.
Bytes Psf2()
{
    Bytes b;
    Put32(b, 0x864AB572);
    Put32(b, 0);  // version
    Put32(b, 32); // header size
    Put32(b, 1);  // has a Unicode table
    Put32(b, 2);  // glyphs
    Put32(b, 6);  // bytes per glyph
    Put32(b, 3);  // height
    Put32(b, 10); // width
    b.insert(b.end(), {0x11, 0x40, 0x22, 0x40, 0x33, 0x40, 0xAA, 0xC0, 0xBB, 0xC0, 0xCC, 0xC0});
    b.insert(b.end(), {'A', 0xFF, 0xC3, 0xA9, 0xFE, 'e', 0xCC, 0x81, 0xFF});
    return b;
}

Bytes Gzip(const Bytes& raw)
{
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&s, raw.size()));
    s.next_in = const_cast<Bytef*>(raw.data());
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

TEST(PsfFont, ReadsPsf1GlyphsAndTable)
{
    const glim::PsfFont font = glim::PsfFont::Parse(Psf1());
    EXPECT_EQ(font.Width(), 8);
    EXPECT_EQ(font.Height(), 8);
    EXPECT_EQ(font.GlyphCount(), 256);
    EXPECT_EQ(font.GlyphFor(0x1C3), 0xC3);
    EXPECT_EQ(font.Glyph(0xC3)[7], 0xC3);
    EXPECT_FALSE(font.GlyphFor(U'A').has_value());
}

TEST(PsfFont, ReadsPsf2WideRowsAndUtf8TableWithoutSequences)
{
    const glim::PsfFont font = glim::PsfFont::Parse(Psf2());
    EXPECT_EQ(font.Width(), 10);
    EXPECT_EQ(font.BytesPerRow(), 2);
    EXPECT_EQ(font.GlyphFor(U'A'), 0);
    EXPECT_EQ(font.GlyphFor(U'\u00E9'), 1);
    EXPECT_FALSE(font.GlyphFor(U'e').has_value()) << "a sequence's first character is not a glyph of its own";
    EXPECT_EQ(font.Glyph(1)[2], 0xBB);
}

struct HostileCase {
    const char* name;
    Bytes data;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

Bytes Cut(Bytes b, std::size_t size)
{
    b.resize(size);
    return b;
}

Bytes With32(Bytes b, std::size_t at, std::uint32_t v)
{
    Bytes field;
    Put32(field, v);
    std::copy(field.begin(), field.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

Bytes With8(Bytes b, std::size_t at, std::uint8_t v)
{
    b[at] = v;
    return b;
}

class PsfHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(PsfHostile, IsRefusedAsInvalidFont)
{
    EXPECT_THROW(glim::PsfFont::Parse(GetParam().data), glim::EInvalidFont);
}

INSTANTIATE_TEST_SUITE_P(
    Display, PsfHostile,
    testing::Values(HostileCase{"Empty", {}},
                    HostileCase{"BadMagic", With8(Psf1(), 1, 0x05)},
                    HostileCase{"Psf1HeaderTruncated", Cut(Psf1(), 3)},
                    HostileCase{"Psf2HeaderTruncated", Cut(Psf2(), 20)},
                    HostileCase{"Psf1GlyphsPastEnd", Cut(Psf1(), 4 + 255 * 8)},
                    HostileCase{"Psf1ZeroHeight", With8(Psf1(), 3, 0)},
                    HostileCase{"Psf1NoTable", With8(Psf1(), 2, 0x00)},
                    HostileCase{"Psf1TableRunsOff", Cut(Psf1(), Psf1().size() - 1)},
                    HostileCase{"Psf2CountTimesSizePastFile", With32(Psf2(), 16, 0x10000)},
                    HostileCase{"Psf2CountHuge", With32(Psf2(), 16, 0xFFFFFFFF)},
                    HostileCase{"Psf2GlyphSizeMismatch", With32(Psf2(), 20, 0x40000000)},
                    HostileCase{"Psf2HeaderSizePastFile", With32(Psf2(), 8, 0xFFFFFF00)},
                    HostileCase{"Psf2WidthZero", With32(Psf2(), 28, 0)},
                    HostileCase{"Psf2NoTable", With32(Psf2(), 12, 0)},
                    HostileCase{"Psf2TableRunsOff", Cut(Psf2(), Psf2().size() - 1)},
                    HostileCase{"Psf2Utf8CutInTable", Cut(Psf2(), Psf2().size() - 6)}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Gunzip, InflatesAndPassesPlainDataThrough)
{
    const Bytes raw = Psf1();
    EXPECT_EQ(glim::Gunzip(Gzip(raw), 1 << 20), raw);
    EXPECT_EQ(glim::Gunzip(raw, 1 << 20), raw);
}

TEST(Gunzip, RefusesDamagedShortAndOversizedStreams)
{
    const Bytes packed = Gzip(Bytes(100000, 0));
    EXPECT_THROW(glim::Gunzip(packed, 1000), glim::EInvalidFont) << "inflates past the cap";
    EXPECT_THROW(glim::Gunzip(Cut(packed, packed.size() / 2), 1 << 20), glim::EInvalidFont) << "cut short";
    EXPECT_THROW(glim::Gunzip(With8(packed, 12, packed[12] ^ 0xFF), 1 << 20), glim::EInvalidFont) << "damaged";
}

// The installed face (scripts/setup.sh installs it).
const glim::Cp437Face& Installed()
{
    static const glim::Cp437Face face = glim::Cp437Face::Load(glim::kConsoleFacePath);
    return face;
}

TEST(Cp437Face, InstalledFaceGivesEveryByteAGlyph)
{
    const glim::Cp437Face& face = Installed();
    const std::vector<unsigned char> own = {0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const auto source = face.SourceOf(byte);
        if (byte == '\t')
            EXPECT_EQ(source, glim::Cp437Face::Source::Blank);
        else if (std::find(own.begin(), own.end(), byte) != own.end())
            EXPECT_EQ(source, glim::Cp437Face::Source::OwnTable) << "byte " << b;
        else
            EXPECT_EQ(source, glim::Cp437Face::Source::Font) << "byte " << b;
        const bool drawn = std::any_of(face.Glyph(byte).begin(), face.Glyph(byte).end(), [](auto r) { return r != 0; });
        const bool blank = byte == 0x00 || byte == ' ' || byte == '\t' || byte == 0xFF;
        EXPECT_EQ(drawn, !blank) << "byte " << b;
    }
}

TEST(Cp437Face, BlockGlyphsFillTheirPartOfTheCell)
{
    const glim::Cp437Face& face = Installed();
    using Rows = glim::Cp437Face::Bitmap;
    EXPECT_EQ(face.Glyph(0xDB), (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(face.Glyph(0xDC), (Rows{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(face.Glyph(0xDF), (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(face.Glyph(0xDD), (Rows{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}));
}

// A PSF1 face of the given height whose glyph 0, filled with 0x5A, is named
// for every code page 437 character.
Bytes Psf1NamingAllByGlyph0(std::uint8_t height)
{
    Bytes b(4 + 256 * std::size_t{height}, 0x5A);
    const Bytes header = {0x36, 0x04, 0x02, height};
    std::copy(header.begin(), header.end(), b.begin());
    for (int byte = 0; byte < 256; ++byte)
        Put16(b, glim::Cp437Glyph(static_cast<unsigned char>(byte)));
    Put16(b, 0xFFFF);
    for (int g = 1; g < 256; ++g)
        Put16(b, 0xFFFF);
    return b;
}

TEST(Cp437Face, FontGlyphWinsOverOwnTableAndOtherFacesAreRefused)
{
    const glim::Cp437Face face = glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf1NamingAllByGlyph0(8)));
    EXPECT_EQ(face.SourceOf(0x10), glim::Cp437Face::Source::Font);
    EXPECT_EQ(face.Glyph(0x10)[0], 0x5A);
    EXPECT_THROW(glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf1NamingAllByGlyph0(16))), glim::EInvalidFont)
        << "not 8 x 8";
    EXPECT_THROW(glim::Cp437Face::FromFont(glim::PsfFont::Parse(Psf1())), glim::EInvalidFont)
        << "a face without the letters is no code page 437 face";
}

TEST(Cp437Face, MissingFileThrows)
{
    EXPECT_THROW(glim::Cp437Face::Load("/nonexistent/font.psf.gz"), glim::EFOpenError);
}

} // namespace

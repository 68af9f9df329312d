#include "terminal/ScreenWriter.h"

#include "display/Cp437.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace glim {
namespace {

// Terminals that know it show an update at once, never half drawn.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
constexpr std::string_view kCursorHome = "\x1b[H";
constexpr std::string_view kEraseLineEnd = "\x1b[K";
constexpr std::string_view kEraseBelow = "\x1b[J";
constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kReturn = "\r";
constexpr std::string_view kCsi = "\x1b[";
constexpr char kSeparator = ';';
constexpr char kCursorPosition = 'H';
constexpr char kCursorForward = 'C';
constexpr std::size_t kLongestGlyph = 3; // bytes of UTF-8 for a glyph of the table
constexpr std::size_t kCharacters = 256;
// Fewer than one cell in this many equal and beside an equal one: the
// whole screen is redrawn without looking for runs.
constexpr std::size_t kFewEqualPairs = 16;
constexpr int kDecimal = 10;
constexpr int kMaxDigits = std::numeric_limits<int>::digits10 + 1;

// Each character's glyph in UTF-8, padded so that a fixed number of bytes
// can be copied, and its length. Built once, before any update.
struct GlyphTable {
    std::array<std::array<char, kLongestGlyph + 1>, kCharacters> bytes{};
    std::array<unsigned char, kCharacters> length{};
};

GlyphTable BuildGlyphTable()
{
    GlyphTable table;
    for (std::size_t c = 0; c < kCharacters; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        std::string utf8;
        AppendUtf8(utf8, byte == static_cast<unsigned char>(kTab) ? u' ' : Cp437Glyph(byte));
        utf8.copy(table.bytes[c].data(), kLongestGlyph);
        table.length[c] = static_cast<unsigned char>(utf8.size());
    }
    return table;
}

const GlyphTable kGlyphs = BuildGlyphTable();

std::size_t Utf8Length(char c)
{
    return kGlyphs.length[static_cast<unsigned char>(c)];
}

std::size_t Digits(int value)
{
    std::size_t digits = 1;
    for (; value >= kDecimal; value /= kDecimal)
        ++digits;
    return digits;
}

// Counts the bytes of an update: exactly, or with a byte for every glyph,
// which no more bytes than the update takes.
template <bool exact>
class ByteCounter {
public:
    void Text(std::string_view text) { bytes_ += text.size(); }
    void Glyphs(std::string_view characters)
    {
        if constexpr (!exact) {
            bytes_ += characters.size();
        } else {
            for (const char c : characters)
                bytes_ += Utf8Length(c);
        }
    }
    std::size_t Bytes() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

// Appends the bytes, and tells when they passed a budget.
class ByteAppender {
public:
    explicit ByteAppender(std::string& out, std::size_t budget = std::numeric_limits<std::size_t>::max())
        : out_(out), budget_(budget)
    {
    }
    void Text(std::string_view text) { out_ += text; }
    void Char(char c) { out_ += c; }
    void Number(int value)
    {
        char digits[kMaxDigits];
        const auto result = std::to_chars(digits, digits + kMaxDigits, value);
        out_.append(digits, result.ptr);
    }
    // Room for the longest encodings first, then the bytes in place: this
    // is where a tick's time goes.
    void Glyphs(std::string_view characters)
    {
        const std::size_t at = out_.size();
        out_.resize(at + characters.size() * kLongestGlyph + 1);
        char* p = out_.data() + at;
        for (const char c : characters) {
            const auto byte = static_cast<unsigned char>(c);
            std::memcpy(p, kGlyphs.bytes[byte].data(), kLongestGlyph + 1);
            p += kGlyphs.length[byte];
        }
        out_.resize(static_cast<std::size_t>(p - out_.data()));
    }
    bool OverBudget() const { return out_.size() > budget_; }

private:
    std::string& out_;
    std::size_t budget_;
};

// Where the cursor stands; column == the screen's width means it waits at
// the last column to wrap.
struct Cursor {
    bool known = false;
    int row = 0;
    int column = 0;
};

std::size_t PositionBytes(int row, int column)
{
    return kCsi.size() + Digits(row + 1) + (column > 0 ? 1 + Digits(column + 1) : 0) + 1;
}

std::size_t ForwardBytes(int cells)
{
    return kCsi.size() + Digits(cells) + 1;
}

template <class Sink>
void MoveTo(Sink& out, Cursor& cursor, int row, int column)
{
    if (cursor.known && cursor.row == row && cursor.column == column)
        return;
    const std::size_t position = PositionBytes(row, column);
    if (cursor.known && cursor.row == row && cursor.column < column &&
        ForwardBytes(column - cursor.column) < position) {
        out.Text(kCsi);
        out.Number(column - cursor.column);
        out.Char(kCursorForward);
    } else if (cursor.known && column == 0 && cursor.row == row) {
        out.Text(kReturn);
    } else if (cursor.known && column == 0 && cursor.row + 1 == row) {
        out.Text(kNewLine);
    } else {
        out.Text(kCsi);
        out.Number(row + 1);
        if (column > 0) {
            out.Char(kSeparator);
            out.Number(column + 1);
        }
        out.Char(kCursorPosition);
    }
    cursor = {true, row, column};
}

// Cells from here to the end of the row are blank.
int ContentEnd(std::string_view row)
{
    int end = static_cast<int>(row.size());
    while (end > 0 && row[static_cast<std::size_t>(end - 1)] == kBlank)
        --end;
    return end;
}

// Writing equal cells again costs no more than moving the cursor over them.
bool CheaperToWrite(std::string_view now, int from, int to)
{
    const std::size_t move = ForwardBytes(to - from);
    std::size_t bytes = 0;
    for (int column = from; column < to; ++column) {
        bytes += Utf8Length(now[static_cast<std::size_t>(column)]);
        if (bytes > move)
            return false;
    }
    return true;
}

// The end of the run of changes that starts at from: equal cells between
// two changes join the run when writing them is cheaper than moving over.
// A single equal cell always is (three bytes at most, a move takes four),
// so only gaps of two or more are looked at.
int RunEnd(std::string_view now, const EqualCells& equal, int row, int from, int limit)
{
    for (int end = from;;) {
        const int gapStart = equal.NextEqualPair(row, end);
        if (gapStart >= limit)
            return equal.LastDiffering(row, limit) + 1;
        const int gapEnd = equal.NextDiffering(row, gapStart);
        if (gapEnd >= limit || !CheaperToWrite(now, gapStart, gapEnd))
            return gapStart;
        end = gapEnd;
    }
}

template <class Sink>
void WriteRowChanges(Sink& out, Cursor& cursor, int row, std::string_view was, std::string_view now,
                     const EqualCells& equal)
{
    const int nowEnd = ContentEnd(now);
    const int wasEnd = ContentEnd(was);
    for (int column = equal.NextDiffering(row, 0); column < nowEnd;
         column = equal.NextDiffering(row, cursor.column)) {
        const int end = RunEnd(now, equal, row, column, nowEnd);
        MoveTo(out, cursor, row, column);
        out.Glyphs(now.substr(static_cast<std::size_t>(column), static_cast<std::size_t>(end - column)));
        cursor.column = end;
    }
    if (wasEnd > nowEnd) {
        MoveTo(out, cursor, row, nowEnd);
        out.Text(kEraseLineEnd);
    }
}

template <class Sink>
void WriteChanges(Sink& out, const ScreenImage& was, const ScreenImage& now, const EqualCells& equal)
{
    Cursor cursor;
    for (int row = 0; row < now.Rows() && !out.OverBudget(); ++row) {
        if (equal.NextDiffering(row, 0) < now.Columns())
            WriteRowChanges(out, cursor, row, was.Row(row), now.Row(row), equal);
    }
}

// From the top-left, in the pen's colours: each row up to its last glyph,
// the rest of the row erased; below the last row with glyphs, the screen
// erased. Erasing fills with the pen's paper, as xterm and tmux erase with
// the colour set.
template <class Sink>
void WriteFull(Sink& out, const ScreenImage& image, const ScreenPen& pen)
{
    out.Text(pen.Set());
    out.Text(kCursorHome);
    int last = image.Rows() - 1;
    while (last >= 0 && ContentEnd(image.Row(last)) == 0)
        --last;
    int lastEnd = 0;
    for (int row = 0; row <= last; ++row) {
        if (row > 0)
            out.Text(kNewLine);
        const std::string_view cells = image.Row(row);
        lastEnd = ContentEnd(cells);
        out.Glyphs(cells.substr(0, static_cast<std::size_t>(lastEnd)));
        if (lastEnd < image.Columns() && row < last)
            out.Text(kEraseLineEnd);
    }
    // A full row leaves the cursor waiting at its last glyph, which erasing
    // there would take away.
    const bool lastFull = last >= 0 && lastEnd == image.Columns();
    if (last < image.Rows() - 1 || !lastFull) {
        if (lastFull)
            out.Text(kNewLine);
        out.Text(kEraseBelow);
    }
}

} // namespace

const std::string& ScreenWriter::Update(const ScreenImage& image)
{
    out_.clear();
    const bool comparable = known_ && mode_ == Mode::ChangedRuns && shown_.SameSize(image);
    if (comparable && shown_ == image)
        return out_;
    if (!comparable || !WriteChangesWhenWorth(image)) {
        ByteAppender out(out_);
        out.Text(kBeginUpdate);
        WriteFull(out, image, pen_);
    }
    out_ += kEndUpdate;
    shown_ = image;
    known_ = true;
    return out_;
}

bool ScreenWriter::WriteChangesWhenWorth(const ScreenImage& image)
{
    equal_.Compare(shown_, image);
    // Where few cells stay the same beside another, the runs could save
    // only a few bytes and would take longer to find than a redraw.
    const auto cells = static_cast<std::size_t>(image.Rows()) * static_cast<std::size_t>(image.Columns());
    if (equal_.EqualPairs() * kFewEqualPairs < cells)
        return false;
    // The changes, given up once they are sure to pass a whole redraw; a
    // whole redraw's exact size is counted only when the changes take more
    // than its least.
    ByteCounter<false> least;
    WriteFull(least, image, pen_);
    ByteAppender out(out_, kBeginUpdate.size() + least.Bytes() * kLongestGlyph);
    out.Text(kBeginUpdate);
    WriteChanges(out, shown_, image, equal_);
    const std::size_t changes = out_.size() - kBeginUpdate.size();
    bool shorter = !out.OverBudget();
    if (shorter && changes > least.Bytes()) {
        ByteCounter<true> whole;
        WriteFull(whole, image, pen_);
        shorter = changes <= whole.Bytes();
    }
    if (!shorter)
        out_.clear();
    return shorter;
}

std::string ScreenWriter::FullRedraw(const ScreenImage& image) const
{
    std::string out;
    ByteAppender append(out);
    WriteFull(append, image, pen_);
    return out;
}

} // namespace glim

#include "terminal/ScreenWriter.h"

#include "display/Cp437.h"

#include <charconv>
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
constexpr char16_t kLastOneByte = 0x7F;
constexpr char16_t kLastTwoByte = 0x7FF;
constexpr int kDecimal = 10;
constexpr int kMaxDigits = std::numeric_limits<int>::digits10 + 1;

std::size_t Utf8Length(char16_t glyph)
{
    return glyph <= kLastOneByte ? 1 : glyph <= kLastTwoByte ? 2 : 3;
}

std::size_t Digits(int value)
{
    std::size_t digits = 1;
    for (; value >= kDecimal; value /= kDecimal)
        ++digits;
    return digits;
}

// Counts the bytes an update would take, and gives up past a budget.
class ByteCounter {
public:
    explicit ByteCounter(std::size_t budget = std::numeric_limits<std::size_t>::max()) : budget_(budget) {}
    void Text(std::string_view text) { bytes_ += text.size(); }
    void Char(char) { ++bytes_; }
    void Number(int value) { bytes_ += Digits(value); }
    void Glyph(char16_t glyph) { bytes_ += Utf8Length(glyph); }
    bool OverBudget() const { return bytes_ > budget_; }
    std::size_t Bytes() const { return bytes_; }

private:
    std::size_t budget_;
    std::size_t bytes_ = 0;
};

class ByteAppender {
public:
    explicit ByteAppender(std::string& out) : out_(out) {}
    void Text(std::string_view text) { out_ += text; }
    void Char(char c) { out_ += c; }
    void Number(int value)
    {
        char digits[kMaxDigits];
        const auto result = std::to_chars(digits, digits + kMaxDigits, value);
        out_.append(digits, result.ptr);
    }
    void Glyph(char16_t glyph) { AppendUtf8(out_, glyph); }
    static bool OverBudget() { return false; }

private:
    std::string& out_;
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
int ContentEnd(std::u16string_view row)
{
    int end = static_cast<int>(row.size());
    while (end > 0 && row[static_cast<std::size_t>(end - 1)] == kBlank)
        --end;
    return end;
}

// The end of the run of changes that starts at from: equal cells between
// two changes join the run when writing them again costs no more than a
// cursor move over them.
int RunEnd(std::u16string_view was, std::u16string_view now, int from, int limit)
{
    int end = from;
    for (;;) {
        while (end < limit && was[static_cast<std::size_t>(end)] != now[static_cast<std::size_t>(end)])
            ++end;
        int gapEnd = end;
        std::size_t gapBytes = 0;
        while (gapEnd < limit && was[static_cast<std::size_t>(gapEnd)] == now[static_cast<std::size_t>(gapEnd)]) {
            gapBytes += Utf8Length(now[static_cast<std::size_t>(gapEnd)]);
            ++gapEnd;
            // Each further cell adds at least the byte a longer move would.
            if (gapBytes > ForwardBytes(gapEnd - end))
                return end;
        }
        if (gapEnd >= limit)
            return end; // no change follows
        end = gapEnd;
    }
}

template <class Sink>
void WriteRowChanges(Sink& out, Cursor& cursor, int row, std::u16string_view was, std::u16string_view now)
{
    const int nowEnd = ContentEnd(now);
    const int wasEnd = ContentEnd(was);
    for (int column = 0;;) {
        while (column < nowEnd && was[static_cast<std::size_t>(column)] == now[static_cast<std::size_t>(column)])
            ++column;
        if (column >= nowEnd)
            break;
        const int end = RunEnd(was, now, column, nowEnd);
        MoveTo(out, cursor, row, column);
        for (; column < end; ++column)
            out.Glyph(now[static_cast<std::size_t>(column)]);
        cursor.column = end;
    }
    if (wasEnd > nowEnd) {
        MoveTo(out, cursor, row, nowEnd);
        out.Text(kEraseLineEnd);
    }
}

template <class Sink>
void WriteChanges(Sink& out, const ScreenImage& was, const ScreenImage& now)
{
    Cursor cursor;
    for (int row = 0; row < now.Rows() && !out.OverBudget(); ++row) {
        if (was.Row(row) != now.Row(row))
            WriteRowChanges(out, cursor, row, was.Row(row), now.Row(row));
    }
}

// From the top-left: each row up to its last glyph, the rest of the row
// erased; below the last row with glyphs, the screen erased.
template <class Sink>
void WriteFull(Sink& out, const ScreenImage& image)
{
    out.Text(kCursorHome);
    int last = image.Rows() - 1;
    while (last >= 0 && ContentEnd(image.Row(last)) == 0)
        --last;
    int lastEnd = 0;
    for (int row = 0; row <= last; ++row) {
        if (row > 0)
            out.Text(kNewLine);
        const std::u16string_view cells = image.Row(row);
        lastEnd = ContentEnd(cells);
        for (int column = 0; column < lastEnd; ++column)
            out.Glyph(cells[static_cast<std::size_t>(column)]);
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
    bool full = !comparable;
    if (comparable) {
        ByteCounter whole;
        WriteFull(whole, image);
        ByteCounter changes(whole.Bytes());
        WriteChanges(changes, shown_, image);
        full = changes.OverBudget();
    }
    ByteAppender out(out_);
    out.Text(kBeginUpdate);
    if (full)
        WriteFull(out, image);
    else
        WriteChanges(out, shown_, image);
    out.Text(kEndUpdate);
    shown_ = image;
    known_ = true;
    return out_;
}

std::string ScreenWriter::FullRedraw(const ScreenImage& image)
{
    std::string out;
    ByteAppender append(out);
    WriteFull(append, image);
    return out;
}

} // namespace glim

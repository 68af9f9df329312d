#include "terminal/ScreenWriter.h"

#include "display/Cp437.h"
#include "terminal/Decimal.h"

#include <array>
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
// Fewer than one cell in this many equal and beside an equal one: the
// whole screen is redrawn without looking for runs.
constexpr std::size_t kFewEqualPairs = 16;

std::size_t Utf8Length(char c)
{
    return Cp437Utf8(static_cast<unsigned char>(c)).length;
}

// Counts the bytes of an update: exactly, or with a byte for every glyph,
// which no more bytes than the update takes. Colour codes count exactly.
template <bool exact>
class ByteCounter {
public:
    explicit ByteCounter(const ScreenPen& pen) : pen_(pen) {}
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
    void Pen(const CellColours& from, const CellColours& to) { bytes_ += pen_.ChangeBytes(from, to); }
    std::size_t Bytes() const { return bytes_; }

private:
    const ScreenPen& pen_;
    std::size_t bytes_ = 0;
};

// Appends the bytes, and tells when they passed a budget.
class ByteAppender {
public:
    explicit ByteAppender(std::string& out, const ScreenPen& pen,
                          std::size_t budget = std::numeric_limits<std::size_t>::max())
        : out_(out), pen_(pen), budget_(budget)
    {
    }
    void Text(std::string_view text) { out_ += text; }
    void Char(char c) { out_ += c; }
    void Number(int value) { AppendDecimal(out_, value); }
    // Room for the longest encodings first, then the bytes in place: this
    // is where a tick's time goes.
    void Glyphs(std::string_view characters)
    {
        const std::size_t at = out_.size();
        out_.resize(at + characters.size() * kLongestUtf8Glyph + 1);
        char* p = out_.data() + at;
        for (const char c : characters) {
            const Utf8Glyph& glyph = kCp437Utf8[static_cast<unsigned char>(c)];
            std::memcpy(p, glyph.bytes.data(), glyph.bytes.size());
            p += glyph.length;
        }
        out_.resize(static_cast<std::size_t>(p - out_.data()));
    }
    void Pen(const CellColours& from, const CellColours& to) { pen_.AppendChange(out_, from, to); }
    bool OverBudget() const { return out_.size() > budget_; }

private:
    std::string& out_;
    const ScreenPen& pen_;
    std::size_t budget_;
};

// The image as it is drawn: each cell's character and the colours it shows
// in, its own or the pen's. Without colour codes (the terminal's own
// colours) every cell is in the pen's, whatever colours the image holds.
class Drawn {
public:
    Drawn(const ScreenImage& image, const ScreenPen& pen)
        : image_(image), pen_(pen.Colours()), coloured_(pen.SetsColours() && image.HasColours())
    {
    }

    int Rows() const { return image_.Rows(); }
    int Columns() const { return image_.Columns(); }
    std::string_view Row(int row) const { return image_.Row(row); }
    bool Coloured() const { return coloured_; }
    const CellColours& Pen() const { return pen_; }
    // Only when Coloured.
    CellColours At(int row, int column) const
    {
        const CellColours& own = image_.ColourRow(row)[column];
        return own == kPenColours ? pen_ : own;
    }

private:
    const ScreenImage& image_;
    CellColours pen_;
    bool coloured_;
};

// Sets the terminal's colours (current) to `to` where they differ.
template <class Sink>
void SetColours(Sink& out, CellColours& current, const CellColours& to)
{
    if (current == to)
        return;
    out.Pen(current, to);
    current = to;
}

template <class Sink>
void SetPaper(Sink& out, CellColours& current, std::uint32_t paper)
{
    SetColours(out, current, {current.ink, paper});
}

// A cell shows right in the colours set: its paper, and its ink unless it
// is blank.
bool Fits(char c, const CellColours& colours, const CellColours& current)
{
    return colours.paper == current.paper && (c == kBlank || colours.ink == current.ink);
}

// The cells [from, to) of a row from where the cursor stands, each in its
// colours, the colours set only where the cell before had others.
template <class Sink>
void WriteCells(Sink& out, const Drawn& drawn, int row, int from, int to, CellColours& current)
{
    const std::string_view text = drawn.Row(row);
    if (!drawn.Coloured()) {
        SetColours(out, current, drawn.Pen());
        out.Glyphs(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
        return;
    }
    for (int at = from; at < to;) {
        CellColours wanted = drawn.At(row, at);
        if (text[static_cast<std::size_t>(at)] == kBlank)
            wanted.ink = current.ink;
        SetColours(out, current, wanted);
        int end = at + 1;
        while (end < to && Fits(text[static_cast<std::size_t>(end)], drawn.At(row, end), current))
            ++end;
        out.Glyphs(text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at)));
        at = end;
    }
}

// Where the cursor stands; column == the screen's width means it waits at
// the last column to wrap.
struct Cursor {
    bool known = false;
    int row = 0;
    int column = 0;
};

std::size_t PositionBytes(int row, int column)
{
    return kCsi.size() + DecimalDigits(row + 1) + (column > 0 ? 1 + DecimalDigits(column + 1) : 0) + 1;
}

std::size_t ForwardBytes(int cells)
{
    return kCsi.size() + DecimalDigits(cells) + 1;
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

// A row's cells from `column` on are blanks of one paper, which an erase
// to the line's end in that paper leaves.
struct RowEnd {
    int column = 0;
    std::uint32_t paper = 0;
};

RowEnd EndOf(const Drawn& drawn, int row)
{
    const std::string_view text = drawn.Row(row);
    if (!drawn.Coloured() || text.empty())
        return {ContentEnd(text), drawn.Pen().paper};
    int end = drawn.Columns();
    const std::uint32_t paper = drawn.At(row, end - 1).paper;
    while (end > 0 && text[static_cast<std::size_t>(end - 1)] == kBlank && drawn.At(row, end - 1).paper == paper)
        --end;
    return {end, paper};
}

// Nothing but blanks on the pen's paper, which erasing below leaves.
bool Empty(const Drawn& drawn, int row)
{
    const RowEnd end = EndOf(drawn, row);
    return end.column == 0 && end.paper == drawn.Pen().paper;
}

// Writing equal cells again costs no more than moving the cursor over them
// (their colour codes counted).
bool CheaperToWrite(const Drawn& now, const ScreenPen& pen, int row, int from, int to)
{
    const std::string_view text = now.Row(row);
    const std::size_t move = ForwardBytes(to - from);
    std::size_t bytes = 0;
    CellColours colours = now.Coloured() && from > 0 ? now.At(row, from - 1) : now.Pen();
    for (int column = from; column < to; ++column) {
        bytes += Utf8Length(text[static_cast<std::size_t>(column)]);
        if (now.Coloured()) {
            const CellColours next = now.At(row, column);
            if (next != colours)
                bytes += pen.ChangeBytes(colours, next);
            colours = next;
        }
        if (bytes > move)
            return false;
    }
    return true;
}

// The end of the run of changes that starts at from: equal cells between
// two changes join the run when writing them is cheaper than moving over.
// A single equal cell always is (three bytes at most, a move takes four),
// so only gaps of two or more are looked at.
int RunEnd(const Drawn& now, const ScreenPen& pen, const EqualCells& equal, int row, int from, int limit)
{
    for (int end = from;;) {
        const int gapStart = equal.NextEqualPair(row, end);
        if (gapStart >= limit)
            return equal.LastDiffering(row, limit) + 1;
        const int gapEnd = equal.NextDiffering(row, gapStart);
        if (gapEnd >= limit || !CheaperToWrite(now, pen, row, gapStart, gapEnd))
            return gapStart;
        end = gapEnd;
    }
}

// The changed runs of a row, then its end erased in its paper where any
// cell there changed.
template <class Sink>
void WriteRowChanges(Sink& out, Cursor& cursor, CellColours& current, int row, const Drawn& now,
                     const ScreenPen& pen, const EqualCells& equal)
{
    const RowEnd end = EndOf(now, row);
    for (int column = equal.NextDiffering(row, 0); column < end.column;
         column = equal.NextDiffering(row, cursor.column)) {
        const int runEnd = RunEnd(now, pen, equal, row, column, end.column);
        MoveTo(out, cursor, row, column);
        WriteCells(out, now, row, column, runEnd, current);
        cursor.column = runEnd;
    }
    if (equal.NextDiffering(row, end.column) < now.Columns()) {
        MoveTo(out, cursor, row, end.column);
        SetPaper(out, current, end.paper);
        out.Text(kEraseLineEnd);
    }
}

template <class Sink>
void WriteChanges(Sink& out, CellColours& current, const Drawn& now, const ScreenPen& pen, const EqualCells& equal)
{
    Cursor cursor;
    for (int row = 0; row < now.Rows() && !out.OverBudget(); ++row) {
        if (equal.NextDiffering(row, 0) < now.Columns())
            WriteRowChanges(out, cursor, current, row, now, pen, equal);
    }
}

// From the top-left: the pen set, then each row up to where only blanks of
// one paper are left, which are erased in that paper (a row's end in the
// pen's paper is left to the erase below the last row that is not all pen
// paper). Erasing fills with the paper set, as xterm and tmux erase with
// the colour set. The colours the terminal is left in.
template <class Sink>
CellColours WriteFull(Sink& out, const Drawn& drawn, const ScreenPen& pen)
{
    out.Text(pen.Set());
    CellColours current = drawn.Pen();
    out.Text(kCursorHome);
    int last = drawn.Rows() - 1;
    while (last >= 0 && Empty(drawn, last))
        --last;
    int lastEnd = 0;
    bool lastErased = false;
    for (int row = 0; row <= last; ++row) {
        if (row > 0)
            out.Text(kNewLine);
        const RowEnd end = EndOf(drawn, row);
        WriteCells(out, drawn, row, 0, end.column, current);
        lastEnd = end.column;
        if (end.column < drawn.Columns() && (row < last || end.paper != drawn.Pen().paper)) {
            SetPaper(out, current, end.paper);
            out.Text(kEraseLineEnd);
            lastErased = row == last;
        }
    }
    // A full row leaves the cursor waiting at its last glyph, which erasing
    // there would take away; so does a row erased to its end in a paper of
    // its own.
    const bool lastDone = (last >= 0 && lastEnd == drawn.Columns()) || lastErased;
    if (last < drawn.Rows() - 1 || !lastDone) {
        if (lastDone)
            out.Text(kNewLine);
        SetPaper(out, current, drawn.Pen().paper);
        out.Text(kEraseBelow);
    }
    return current;
}

} // namespace

bool ScreenWriter::Shows(const ScreenImage& image) const
{
    return pen_.SetsColours() ? shown_ == image : shown_.SameCharacters(image);
}

const std::string& ScreenWriter::Update(const ScreenImage& image)
{
    out_.clear();
    const bool comparable = known_ && mode_ == Mode::ChangedRuns && shown_.SameSize(image);
    if (comparable && Shows(image))
        return out_;
    if (!comparable || !WriteChangesWhenWorth(image)) {
        ByteAppender out(out_, pen_);
        out.Text(kBeginUpdate);
        terminal_ = WriteFull(out, Drawn(image, pen_), pen_);
    }
    out_ += kEndUpdate;
    shown_ = image;
    known_ = true;
    return out_;
}

bool ScreenWriter::WriteChangesWhenWorth(const ScreenImage& image)
{
    equal_.Compare(shown_, image, pen_.SetsColours());
    // Where few cells stay the same beside another, the runs could save
    // only a few bytes and would take longer to find than a redraw.
    const auto cells = static_cast<std::size_t>(image.Rows()) * static_cast<std::size_t>(image.Columns());
    if (equal_.EqualPairs() * kFewEqualPairs < cells)
        return false;
    // The changes, given up once they are sure to pass a whole redraw; a
    // whole redraw's exact size is counted only when the changes take more
    // than its least.
    const Drawn now(image, pen_);
    ByteCounter<false> least(pen_);
    WriteFull(least, now, pen_);
    ByteAppender out(out_, pen_, kBeginUpdate.size() + least.Bytes() * kLongestUtf8Glyph);
    out.Text(kBeginUpdate);
    CellColours current = terminal_;
    WriteChanges(out, current, now, pen_, equal_);
    const std::size_t changes = out_.size() - kBeginUpdate.size();
    bool shorter = !out.OverBudget();
    if (shorter && changes > least.Bytes()) {
        ByteCounter<true> whole(pen_);
        WriteFull(whole, now, pen_);
        shorter = changes <= whole.Bytes();
    }
    if (!shorter) {
        out_.clear();
        return false;
    }
    terminal_ = current;
    return true;
}

std::string ScreenWriter::FullRedraw(const ScreenImage& image) const
{
    std::string out;
    ByteAppender append(out, pen_);
    WriteFull(append, Drawn(image, pen_), pen_);
    return out;
}

} // namespace glim

// The text forms' pieces: JSON strings safe inside a <script>, the
// asciicast's header, events and terminal drawing, the web page's frames,
// the form of a file name.
#include "export/CastWriter.h"
#include "export/ExportForm.h"
#include "export/HtmlWriter.h"
#include "export/JsonText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One parameter of the JSON test: the raw bytes given to the writer, and the whole quoted string
// expected back.
struct JsonCase {
    const char* name;
    std::string in;
    std::string json;
};

// Lets gtest name a failing case by its label rather than print its raw bytes, which hold control
// characters.
void PrintTo(const JsonCase& c, std::ostream* os)
{
    *os << c.name;
}

class JsonString : public testing::TestWithParam<JsonCase> {};

// The output starts empty, so after the append it must equal the expected string exactly, quotes
// included.
TEST_P(JsonString, EscapesWhatCouldEndTheStringOrTheScript)
{
    std::string out;
    glim::AppendJsonString(out, GetParam().in);
    EXPECT_EQ(out, GetParam().json);
}

// Each byte of a bad sequence becomes its own U+FFFD: the overlong C0 BC gives two, the surrogate
// ED A0 80 gives three, and E2 96 cut at the end gives two. The control-character input is built
// with length 4 so that its NUL byte is kept.
INSTANTIATE_TEST_SUITE_P(
    Export, JsonString,
    testing::Values(JsonCase{"PlainTextStays", "ab c", "\"ab c\""},
                    JsonCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                    JsonCase{"LineBreaks", "a\r\nb", "\"a\\r\\nb\""},
                    JsonCase{"ControlCharacters", std::string("\x1b\x07\x00\x7f", 4),
                             "\"\\u001b\\u0007\\u0000\\u007f\""},
                    JsonCase{"C1ControlCharacter", "\xC2\x9B", "\"\\u009b\""},
                    JsonCase{"ScriptEndIsNoMarkup", "</script><!--&", "\"\\u003c/script\\u003e\\u003c!--\\u0026\""},
                    JsonCase{"LineAndParagraphSeparators", "\xE2\x80\xA8x\xE2\x80\xA9", "\"\\u2028x\\u2029\""},
                    JsonCase{"ValidUtf8Stays", "\xE2\x96\x91\xF0\x9F\x98\x80", "\"\xE2\x96\x91\xF0\x9F\x98\x80\""},
                    JsonCase{"StrayByteBecomesReplacement", "a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
                    JsonCase{"OverlongFormIsNoCharacter", "\xC0\xBC", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    JsonCase{"SurrogateIsNoCharacter", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
                    JsonCase{"CutSequenceAtTheEnd", "x\xE2\x96", "\"x\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ESC, BEL, the C1 control C2 85 and the stray FF each become U+FFFD, while the space and the
// two-byte é pass through.
TEST(ShownUtf8, ControlCharactersAndStrayBytesBecomeReplacements)
{
    EXPECT_EQ(glim::ShownUtf8("seq\x1b]0;x\x07\xC2\x85\xFF \xC3\xA9"),
              "seq\xEF\xBF\xBD]0;x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xC3\xA9");
}

TEST(ExportForm, ExtensionInAnyCaseNamesTheForm)
{
    // Only a final component with a stem and a known extension names a form: ".htm", a bare "gif",
    // ".gif" alone, a trailing slash and an extension on a folder all give nullopt.
    const std::vector<std::pair<const char*, std::optional<glim::ExportForm>>> cases = {
        {"a.cast", glim::ExportForm::Cast}, {"dir/a.HTML", glim::ExportForm::Html},
        {"a.Gif", glim::ExportForm::Gif},   {"x.tar.mp4", glim::ExportForm::Mp4},
        {"a.webm", glim::ExportForm::WebM}, {"a.htm", std::nullopt},
        {"gif", std::nullopt},              {".gif", std::nullopt},
        {"out.gif/", std::nullopt},         {"d.gif/out", std::nullopt},
    };
    for (const auto& [path, form] : cases)
        EXPECT_EQ(glim::FormOfPath(path), form) << path;
}

// A cast written to a string.
struct Cast {
    // Declared before the writer so that it is built first. The header test sees bytes without any
    // frame, so the writer's constructor already writes through the lambda.
    std::string bytes;
    glim::CastWriter writer;

    Cast(glim::CellExtent canvas, std::string_view title, int interval)
        : writer([this](std::string_view b) { bytes.append(b); }, canvas, title, interval)
    {
    }
};

// The header's theme: black ink on white paper, and the VGA palette.
const std::string kTheme =
    "\"theme\": {\"fg\": \"#000000\", \"bg\": \"#ffffff\", \"palette\": "
    "\"#000000:#aa0000:#00aa00:#aa5500:#0000aa:#aa00aa:#00aaaa:#aaaaaa:"
    "#555555:#ff5555:#55ff55:#ffff55:#5555ff:#ff55ff:#55ffff:#ffffff\"}";
// Black ink on white paper from the 256-colour palette's fixed entries, all
// other attributes off.
const std::string kPen = "\x1b[0;38;5;16;48;5;231m";
const std::string kPenJson = "\\u001b[0;38;5;16;48;5;231m";

TEST(CastWriter, HeaderThenOneEventPerFrameAtItsTimeThenTheColoursBack)
{
    Cast cast({3, 2}, "ball \"1\"", 450);
    for (const char* frame : {"\r\nab\r\ncd", "\r\n\r\ne", "\r\n\r\n"})
        cast.writer.AddFrame(frame, nullptr);
    cast.writer.Finish();
    // Frame k is stamped k × 450 ms in seconds to three places: 0.000, 0.450, 0.900. Finish adds
    // one more event at 1.350 that only resets the colours. Lines shorter than the width 3 end
    // with ESC[K, and rows below the last art line are cleared with ESC[J.
    EXPECT_EQ(cast.bytes, "{\"version\": 2, \"width\": 3, \"height\": 2, \"title\": \"ball \\\"1\\\"\", " + kTheme +
                              "}\n"
                              "[0.000, \"o\", \"" + kPenJson + "\\u001b[Hab\\u001b[K\\r\\ncd\\u001b[K\"]\n"
                              "[0.450, \"o\", \"" + kPenJson + "\\u001b[He\\u001b[K\\r\\n\\u001b[J\"]\n"
                              "[0.900, \"o\", \"" + kPenJson + "\\u001b[H\\u001b[J\"]\n"
                              "[1.350, \"o\", \"\\u001b[0m\"]\n");
}

// Nothing is added, so this is the header alone. The title's ESC and BEL show as replacement
// characters.
TEST(CastWriter, TitleIsShownTextOfTheName)
{
    Cast cast({1, 1}, "a\x1b]2;x\x07", 50);
    EXPECT_EQ(cast.bytes,
              "{\"version\": 2, \"width\": 1, \"height\": 1, \"title\": \"a\xEF\xBF\xBD]2;x\xEF\xBF\xBD\", " + kTheme + "}\n");
}

struct DrawCase {
    const char* name;
    std::string frame;
    glim::CellExtent canvas;
    std::string shown;
};

void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class CastFrame : public testing::TestWithParam<DrawCase> {};

// Every frame in ink on paper, from the top-left.
TEST_P(CastFrame, DrawsFromTheTopLeftAndClearsWhatWasLeft)
{
    // With no colour grid, every frame opens with the default pen and then draws from the home
    // position.
    EXPECT_EQ(glim::CastWriter::TerminalFrame(GetParam().frame, GetParam().canvas), kPen + GetParam().shown);
}

// Worked cases: a tab reaches column 8, so "\ta" fills the width-9 line and gets no ESC[K. Only
// the leading empty lines are dropped, so the empty line between ab and cd keeps its row and is
// cleared.
INSTANTIATE_TEST_SUITE_P(
    Export, CastFrame,
    testing::Values(
        // ESC, BEL and the rest show as code page 437's pictures of them.
        DrawCase{"ControlBytesShowAsGlyphs", "\x1b[2J\x1b]0;t\x07", {12, 1},
                 "\x1b[H\xE2\x86\x90[2J\xE2\x86\x90]0;t\xE2\x80\xA2\x1b[K"},
        DrawCase{"HighBytesAreCodePage437", "\xB0\xDB", {2, 1}, "\x1b[H\xE2\x96\x91\xE2\x96\x88"},
        DrawCase{"FullLineGetsNoLineClear", "ab\r\ncd", {2, 2}, "\x1b[Hab\r\ncd"},
        DrawCase{"TabsBecomeBlanks", "\ta", {9, 1}, "\x1b[H        a"},
        DrawCase{"RowsBelowAShortFrameAreCleared", "ab", {2, 3}, "\x1b[Hab\r\n\x1b[J"},
        DrawCase{"AFrameLargerThanTheCanvasIsCut", "abc\r\nd", {2, 1}, "\x1b[Hab"},
        DrawCase{"EmptyLinesBeforeTheArtTakeNoRow", "\r\n\r\nab\r\n\r\ncd", {2, 3}, "\x1b[Hab\r\n\x1b[K\r\ncd"},
        DrawCase{"ALineOfBlanksIsArt", "\r\n  \r\nab", {2, 2}, "\x1b[H  \r\nab"},
        DrawCase{"EmptyLinesOnlyClearTheCanvas", "\r\n\r\n", {2, 2}, "\x1b[H\x1b[J"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(HtmlWriter, FramesHoldTheirArtLinesOnly)
{
    std::string page;
    glim::HtmlWriter writer([&page](std::string_view b) { page.append(b); }, "t", 50);
    for (const char* frame : {"\r\n\r\nab\r\n\r\ncd", "\r\n  \r\nx", "\r\n"})
        writer.AddFrame(frame, nullptr);
    writer.Finish();
    // Leading empty lines are dropped and the rest are joined with \n. A line of blanks counts as
    // art, and a frame of empty lines only becomes "".
    EXPECT_NE(page.find("const frames = [\"ab\\n\\ncd\",\"  \\nx\",\"\"];"), std::string::npos) << page;
}

} // namespace

// The frame display: plain text measured on a grid of whole-pixel cells,
// code page 437 glyphs, and block glyphs that tile without seams.
#include "AppTestSupport.h"

#include "app/TFrameLabel.h"

#include <QImage>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class FrameLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        QFont font("DejaVu Sans Mono");
        font.setPixelSize(8);
        label.SetDisplayFont(font);
        label.SetText("#");
        cell = label.size();
    }

    QApplication& app_ = glimtest::TestApp(); // before any widget
    glim::TFrameLabel label;
    QSize cell; // one character: width = advance, height = one line
};

struct MeasureCase {
    const char* name;
    std::string text;
    QString shown; // glyphs, lines separated by '\n'
    int cells;     // widest line, in character cells
    int lines;
};

void PrintTo(const MeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

class LabelMeasure : public FrameLabelTest, public testing::WithParamInterface<MeasureCase> {};

TEST_P(LabelMeasure, ShowsTextAsItStandsAndSizesToIt)
{
    const MeasureCase& c = GetParam();
    label.SetText(c.text);
    EXPECT_EQ(label.DisplayText(), c.shown);
    EXPECT_EQ(label.size(), QSize(c.cells * cell.width(), c.lines * cell.height()));
}

INSTANTIATE_TEST_SUITE_P(
    Label, LabelMeasure,
    testing::Values(
        MeasureCase{"AmpersandIsNoMnemonic", "A&B", "A&B", 3, 1},
        MeasureCase{"DoubleAmpersandStaysDouble", "A&&B", "A&&B", 4, 1},
        MeasureCase{"MarkupIsNotRichText", "<b>x</b>", "<b>x</b>", 8, 1},
        MeasureCase{"ImageTagIsText", "<img src=\"/etc/passwd\">", "<img src=\"/etc/passwd\">", 23, 1},
        MeasureCase{"FrameTextLines", "\r\n#*\r\n+.", "\n#*\n+.", 2, 3},
        MeasureCase{"EmptyKeepsOneBlankLine", "", "", 1, 1},
        MeasureCase{"HighBytesAsCodePage437", "\x80\xB0\xDB\xE1", QString::fromUtf8("\u00C7\u2591\u2588\u00DF"), 4, 1},
        MeasureCase{"TabToNextStopOfEightCells", "ab\tc", "ab\tc", 9, 1},
        MeasureCase{"LongLineIsNotWrapped", std::string(1000, '.'), QString(1000, '.'), 1000, 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Pixels of the label's own drawing in the text colour, on a white ground.
int InkPixels(glim::TFrameLabel& label, QRect* firstGap = nullptr)
{
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == label.TextColor().rgb())
                ++ink;
            else if (firstGap != nullptr && firstGap->isNull())
                *firstGap = QRect(x, y, 1, 1);
        }
    return ink;
}

TEST_F(FrameLabelTest, FullBlocksCoverEveryPixelOfTheirCells)
{
    label.SetText("\xDB\xDB\xDB\r\n\xDB\xDB\xDB");
    QRect gap;
    EXPECT_EQ(InkPixels(label, &gap), label.width() * label.height()) << "first gap at " << gap.x() << "," << gap.y();
}

TEST_F(FrameLabelTest, HalfBlocksCoverHalfTheirCells)
{
    label.SetText("\xDC\xDF\xDD\xDE"); // lower, upper, left, right
    const int cellArea = cell.width() * cell.height();
    EXPECT_NEAR(InkPixels(label), 2 * cellArea, 2 * cell.height() + 2 * cell.width());
}

TEST_F(FrameLabelTest, BlanksDrawNothingAndTextDrawsSomething)
{
    label.SetText("    ");
    EXPECT_EQ(InkPixels(label), 0);
    label.SetText("\r\n####");
    EXPECT_GT(InkPixels(label), 0);
}

} // namespace

namespace {

// Counts the paints of a label and notes the text each one showed.
class PaintCounter : public QObject {
public:
    int paints = 0;
    std::string lastPainted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastPainted = static_cast<glim::TFrameLabel*>(watched)->Text();
        }
        return false;
    }
};

TEST(FrameLabelRepaint, BurstsOfFramesPaintSeldomButAlwaysTheLast)
{
    QApplication& app = glimtest::TestApp();
    (void)app;
    glim::TFrameLabel label;
    label.show();
    ASSERT_TRUE(glimtest::WaitUntil([&] { return label.windowHandle() && label.windowHandle()->isExposed(); }));
    glimtest::Pump(50);
    PaintCounter counter;
    label.installEventFilter(&counter);
    for (int i = 0; i < 100; ++i) {
        label.SetText("frame " + std::to_string(i));
        QCoreApplication::processEvents(); // as a 1 ms timer would let the loop run
    }
    EXPECT_LT(counter.paints, 50) << "at most one paint per screen refresh";
    glimtest::Pump(100);
    EXPECT_EQ(counter.lastPainted, "frame 99") << "the newest frame must be on screen after the burst";
}

} // namespace

// Frames with a colour file beside them: however the sequence is opened,
// the window shows each cell in its own ink and paper, with the built-in
// face and with a font from the Fonts dialog; a frame without a matching
// colour file shows in the window's colours as before.
#include "AppTestSupport.h"
#include "support/TempDir.h"

#include "frames/FrameFile.h"
#include "frames/ColourFile.h"
#include "playback/IntervalLimits.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using glimtest::FormTest;
using glimtest::TempDir;

// The default display face's cell: the 5 x 8 fixed face's.
constexpr int kCellWidth = 5;
constexpr int kCellHeight = 8;

// Each frame as ReadFrameFile gives it (a CR LF before every line, so the
// label's first line is empty and the grid starts on its second), and its
// colours, a full block and a blank in each.
const std::string kFirst = "\r\n\xDB \xDB";
const glim::ColourGrid kFirstColours{1, 3, {{0xC02010, 0x103050}, {0x20E040, 0xF0D020}, {0x4060A0, 0x602080}}};
const std::string kSecond = "\r\n \xDB\r\n\xDB ";
const glim::ColourGrid kSecondColours{2, 2, {{0x808000, 0x008080}, {0xA0A0A0, 0x202020}, {0x00FF00, 0xFF00FF},
                                            {0x0000FF, 0xFFFF00}}};
// Its colour file was made for another text.
const std::string kThird = "\r\n\xDB ";

QRgb Rgb(std::uint32_t colour)
{
    return QColor::fromRgb(colour).rgb();
}

class ColourWindow : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Written without the line break the reader puts first.
        glim::WriteFrameFile(dir.Path().string(), 1, kFirst.substr(2), kFirstColours);
        glim::WriteFrameFile(dir.Path().string(), 2, kSecond.substr(2), kSecondColours);
        glim::WriteFrameFile(dir.Path().string(), 3, "  ", glim::ColourGrid{1, 2, {{1, 2}, {3, 4}}});
        dir.Write("3.frm", kThird.substr(2));
        // Ticks come only when a test asks, after the first.
        ui->tmr1->SetInterval(glim::kMaxInterval);
    }

    void WaitForFirstFrame()
    {
        ASSERT_TRUE(glimtest::WaitUntil([&] { return ui->Label1->Text() == kFirst; }, 3 * glim::kMaxInterval));
        ui->tmr1->SetEnabled(false);
    }

    // The label's pixel at the middle of a cell (label line, column).
    QRgb CellMiddle(int line, int column, QSize cell) const
    {
        const QImage image = ui->Label1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return image.pixel(column * cell.width() + cell.width() / 2, line * cell.height() + cell.height() / 2);
    }

    // Every cell of a shown frame, against its blocks in ink and blanks in
    // paper: the grid's, or the window's where there is none.
    void ExpectCells(const std::string& text, const glim::ColourGrid* grid, QSize cell) const
    {
        const glim::TFrameLabel& label = *ui->Label1;
        EXPECT_EQ(label.ShowsColours(), grid != nullptr);
        const QRgb windowInk = label.TextColor().rgb();
        const QRgb windowPaper = label.palette().color(QPalette::Window).rgb();
        int line = 1, column = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            if (text[i] == '\r') {
                ++line, column = 0, ++i;
                continue;
            }
            const glim::CellColours* own = grid != nullptr ? grid->At(line - 1, column) : nullptr;
            const bool block = text[i] == '\xDB';
            const QRgb want = own == nullptr ? (block ? windowInk : windowPaper) : Rgb(block ? own->ink : own->paper);
            EXPECT_EQ(CellMiddle(line, column, cell), want) << "line " << line << " column " << column;
            ++column;
        }
    }

    const QSize faceCell{kCellWidth, kCellHeight};
    TempDir dir;
};

struct OpenCase {
    const char* name;
    std::function<void(glim::TForm1& form, glimtest::ScriptedDialogs& dialogs, const std::string& folder)> open;
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

const OpenCase kOpenCases[] = {
    {"OpenFrame",
     [](glim::TForm1& form, glimtest::ScriptedDialogs& dialogs, const std::string& folder) {
         dialogs.openAnswers.push_back(QString::fromStdString(folder + "/2.frm"));
         glimtest::FormUi(form).Open1->trigger();
     }},
    {"DroppedFrame",
     [](glim::TForm1& form, glimtest::ScriptedDialogs&, const std::string& folder) {
         glimtest::DropFileOnForm(form, folder + "/3.frm");
     }},
    {"DroppedFolder",
     [](glim::TForm1& form, glimtest::ScriptedDialogs&, const std::string& folder) {
         glimtest::DropFileOnForm(form, folder);
     }},
    {"StartPath",
     [](glim::TForm1& form, glimtest::ScriptedDialogs&, const std::string& folder) {
         form.OpenFramePath(folder + "/1.frm");
     }},
};

class OpenColourSequence : public ColourWindow, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenColourSequence, ShowsTheFirstFrameInItsOwnColours)
{
    GetParam().open(*form, dialogs, dir.Path().string());
    WaitForFirstFrame();
    ASSERT_TRUE(ui->Label1->ShowsBuiltinFace());
    ExpectCells(kFirst, &kFirstColours, faceCell);
}

INSTANTIATE_TEST_SUITE_P(Window, OpenColourSequence, testing::ValuesIn(kOpenCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ColourWindow, PlayingTakesEachFramesColoursAndDropsThemWithoutAFile)
{
    form->OpenFramePath(dir.Path().string());
    WaitForFirstFrame();
    emit ui->tmr1->Tick();
    ASSERT_EQ(ui->Label1->Text(), kSecond);
    ExpectCells(kSecond, &kSecondColours, faceCell);
    emit ui->tmr1->Tick();
    ASSERT_EQ(ui->Label1->Text(), kThird);
    ExpectCells(kThird, nullptr, faceCell);
}

TEST_F(ColourWindow, AFontFromTheDialogPaintsEachCellsPaperAndInk)
{
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(2 * kCellHeight);
    ui->Label1->SetDisplayFont(font);
    ASSERT_FALSE(ui->Label1->ShowsBuiltinFace());
    form->OpenFramePath(dir.Path().string());
    WaitForFirstFrame();
    // One cell: the label holds one line's height per line and the advance
    // per cell, here three cells and two lines.
    const QSize cell(ui->Label1->width() / 3, ui->Label1->height() / 2);
    ExpectCells(kFirst, &kFirstColours, cell);
    emit ui->tmr1->Tick();
    ExpectCells(kSecond, &kSecondColours, cell);
    emit ui->tmr1->Tick();
    ExpectCells(kThird, nullptr, cell);
}

} // namespace

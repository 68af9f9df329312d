// The window's display with the built-in face: every pixel of the frame is
// the text or the ground colour and each byte's cell is its glyph; the zoom
// from the keyboard and the wheel, the label's size at each step, and the
// zoom held while frames play.
#include "AppTestSupport.h"

#include "app/FontSpec.h"
#include "app/TFrameLabel.h"
#include "frames/FrameLines.h"
#include "support/TempDir.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using glimtest::FormTest;

// The default display face's cell: the 5 x 8 fixed face's.
constexpr int kCellWidth = 5;
constexpr int kCellHeight = 8;
constexpr int kGridSide = 16; // 16 x 16 cells hold the 256 byte values

bool IsLineBreakOrTab(int byte)
{
    return byte == '\r' || byte == '\n' || byte == '\t';
}

// Every byte value in a 16 x 16 grid; the line breaks and the tab, which are
// no glyphs, stand as blanks.
std::string EveryByte()
{
    std::string text;
    for (int row = 0; row < kGridSide; ++row) {
        if (row > 0)
            text += "\r\n";
        for (int col = 0; col < kGridSide; ++col) {
            const int byte = row * kGridSide + col;
            text += IsLineBreakOrTab(byte) ? ' ' : static_cast<char>(byte);
        }
    }
    return text;
}

TEST_F(FormTest, BuiltinFaceDrawsEveryByteAsItsGlyphInTwoColours)
{
    glim::TFrameLabel& label = *ui->Label1;
    ASSERT_TRUE(label.ShowsBuiltinFace()) << "scripts/setup.sh installs " << glim::kFixedFacePath;
    EXPECT_EQ(label.DisplayFont().family(), "Glimtrace Fixed 5x8");
    EXPECT_EQ(glim::FontSpecOf(label), glim::DefaultFaceSpec());
    label.SetText(EveryByte());
    ASSERT_EQ(label.size(), QSize(kGridSide * kCellWidth, kGridSide * kCellHeight));
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ink = label.TextColor().rgb();
    const QRgb paper = label.palette().color(QPalette::Window).rgb();
    ASSERT_NE(ink, paper);
    const glim::Cp437Face& face = *glim::BuiltinFace(label.DisplayFont().family());
    for (int byte = 0; byte < 256; ++byte) {
        const int left = byte % kGridSide * kCellWidth, top = byte / kGridSide * kCellHeight;
        const auto glyph = face.Glyph(static_cast<unsigned char>(IsLineBreakOrTab(byte) ? ' ' : byte));
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                const bool inked = (glyph[static_cast<std::size_t>(y)] & (glim::Cp437Face::kLeftPixel >> x)) != 0;
                ASSERT_EQ(image.pixel(left + x, top + y), inked ? ink : paper)
                    << "byte " << byte << " pixel " << x << "," << y;
            }
    }
}

TEST_F(FormTest, EachBuiltinFamilyShowsItsFaceInItsCell)
{
    const struct {
        const char* family;
        QSize cell;
    } faces[] = {{"Glimtrace Fixed 5x8", {5, 8}}, {"Glimtrace VGA 8x8", {8, 8}}};
    glim::TFrameLabel& label = *ui->Label1;
    label.SetText("AB\r\nC");
    for (const auto& f : faces) {
        QFont font(f.family);
        font.setPixelSize(8);
        label.SetDisplayFont(font);
        ASSERT_TRUE(label.ShowsBuiltinFace()) << f.family;
        EXPECT_EQ(label.size(), QSize(2 * f.cell.width(), 2 * f.cell.height())) << f.family;
        const auto glyph = glim::BuiltinFace(f.family)->Glyph('A');
        const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < f.cell.height(); ++y)
            for (int x = 0; x < f.cell.width(); ++x)
                ASSERT_EQ(image.pixel(x, y) == label.TextColor().rgb(),
                          (glyph[static_cast<std::size_t>(y)] & (glim::Cp437Face::kLeftPixel >> x)) != 0)
                    << f.family << " at " << x << "," << y;
    }
}

// 200 columns and 80 lines of the half shade: larger than the window.
std::string LargeShadeFrame()
{
    const std::string wide(200, '\xB1');
    std::string frame;
    for (int row = 0; row < 80; ++row)
        frame += "\r\n" + wide;
    return frame;
}

class ZoomTest : public FormTest {
protected:
    // A key with Ctrl, delivered to the focused control as the keyboard would;
    // keys of the number pad come with Qt::KeypadModifier as well.
    void CtrlKey(int key, Qt::KeyboardModifiers extra = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form.get();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | extra);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier | extra);
        QApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
    }

    void Wheel(QWidget& over, int notches, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        const QPointF at = over.rect().center();
        QWheelEvent wheel(at, over.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&over, &wheel);
        QCoreApplication::processEvents();
    }

    QSize Shown() const { return ui->Label1->size(); }
};

TEST_F(ZoomTest, KeysStepUpToFourTimesAndBackToActualSize)
{
    ui->Label1->SetText("AB\r\nC");
    const QSize one(2 * kCellWidth, 2 * kCellHeight);
    ASSERT_EQ(Shown(), one);
    constexpr auto kPad = Qt::KeypadModifier;
    // Each step changes the zoom, but at the ends, so a key that does nothing fails.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers extra;
        int factor; // after the key
    } steps[] = {
        {"plus", Qt::Key_Plus, {}, 2},
        {"=", Qt::Key_Equal, {}, 3},
        {"keypad plus", Qt::Key_Plus, kPad, 4},
        {"plus at 4x", Qt::Key_Plus, {}, 4},
        {"minus", Qt::Key_Minus, {}, 3},
        {"keypad minus", Qt::Key_Minus, kPad, 2},
        {"0", Qt::Key_0, {}, 1},
        {"keypad plus from 1x", Qt::Key_Plus, kPad, 2},
        {"keypad 0", Qt::Key_0, kPad, 1},
    };
    for (const auto& step : steps) {
        CtrlKey(step.key, step.extra);
        EXPECT_EQ(Shown(), one * step.factor) << "Ctrl + " << step.name;
    }
    EXPECT_EQ(ui->Label1->Zoom(), glim::ZoomLevel::Actual());
    CtrlKey(Qt::Key_Minus, kPad);
    EXPECT_EQ(ui->Label1->Zoom(), glim::ZoomLevel::Fit()) << "Ctrl + keypad minus below 1x";
}

TEST_F(ZoomTest, WheelWithCtrlZoomsAndWithoutItDoesNot)
{
    ui->Label1->SetText("AB");
    Wheel(*ui->Label1, 2);
    EXPECT_EQ(Shown(), QSize(2 * kCellWidth * 3, kCellHeight * 3));
    Wheel(*ui->scroll->viewport(), -3); // beside the frame too
    EXPECT_EQ(ui->Label1->Zoom(), glim::ZoomLevel::Fit());
    Wheel(*ui->Label1, 1, Qt::NoModifier);
    EXPECT_EQ(ui->Label1->Zoom(), glim::ZoomLevel::Fit());
}

TEST_F(ZoomTest, ZoomedFrameScrollsAndTheFittedOneShowsWhole)
{
    ui->Label1->SetText(LargeShadeFrame());
    const QSize one(200 * kCellWidth, 81 * kCellHeight);
    CtrlKey(Qt::Key_Plus);
    EXPECT_EQ(Shown(), one * 2);
    EXPECT_GT(ui->scroll->horizontalScrollBar()->maximum(), 0);

    CtrlKey(Qt::Key_0);
    CtrlKey(Qt::Key_Minus);
    ASSERT_EQ(ui->Label1->Zoom(), glim::ZoomLevel::Fit());
    QCoreApplication::processEvents();
    const QRect shown(ui->Label1->pos(), Shown());
    EXPECT_TRUE(ui->scroll->viewport()->rect().contains(shown)) << "the whole frame is in view";
    EXPECT_EQ(ui->scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(ui->scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_NEAR(double(Shown().width()) / Shown().height(), double(one.width()) / one.height(), 0.05);

    // The fitted view mixes the half-inked shade into a tone between the two colours.
    const QImage image = ui->Label1->grab().toImage();
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_NE(middle, ui->Label1->TextColor().rgb());
    EXPECT_NE(middle, ui->Label1->palette().color(QPalette::Window).rgb());

    CtrlKey(Qt::Key_0);
    EXPECT_EQ(Shown(), one);
}

// Ctrl + wheel zooms around the pointer: the point of the frame under it
// stays under it, zooming in and out again, wherever it is.
TEST_F(ZoomTest, WheelKeepsThePointUnderThePointer)
{
    ui->Label1->SetText(LargeShadeFrame());
    form->resize(500, 400);
    QCoreApplication::processEvents();
    QWidget& view = *ui->scroll->viewport();
    for (const QPointF at : {QPointF(60, 50), QPointF(view.width() - 30.0, view.height() - 20.0)}) {
        SCOPED_TRACE(QString("at %1,%2").arg(at.x()).arg(at.y()).toStdString());
        CtrlKey(Qt::Key_0);
        // The share of the frame's width and height under the pointer.
        const auto share = [&] {
            const QPointF inFrame = ui->Label1->mapFrom(&view, at.toPoint());
            return QPointF(inFrame.x() / ui->Label1->width(), inFrame.y() / ui->Label1->height());
        };
        const QPointF before = share();
        for (const int notches : {1, 2, -1}) {
            QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
            QCoreApplication::processEvents();
            const QPointF after = share();
            // Within one face pixel at the zoom.
            EXPECT_NEAR(after.x(), before.x(), 1.0 / ui->Label1->width() * 4) << notches;
            EXPECT_NEAR(after.y(), before.y(), 1.0 / ui->Label1->height() * 4) << notches;
        }
    }
}

TEST_F(ZoomTest, FittedViewNeverEnlargesASmallFrame)
{
    ui->Label1->SetText("AB");
    CtrlKey(Qt::Key_Minus);
    EXPECT_EQ(Shown(), QSize(2 * kCellWidth, kCellHeight));
}

TEST_F(ZoomTest, ZoomHoldsWhileFramesPlay)
{
    glimtest::TempDir dir;
    dir.Write("1.frm", "A");
    dir.Write("2.frm", "BBB\r\nbbb");
    dialogs.openAnswers.push_back(QString::fromStdString(dir.File("1.frm")));
    ui->Open1->trigger();
    ui->Stop1->trigger();
    CtrlKey(Qt::Key_Plus);
    CtrlKey(Qt::Key_Plus);
    for (int tick = 0; tick < 3; ++tick) {
        emit ui->tmr1->Tick();
        const auto lines = static_cast<int>(glim::FrameRaster::Measure(glim::SplitFrameLines(ui->Label1->Text())).rows);
        EXPECT_EQ(Shown().height(), lines * kCellHeight * 3) << "tick " << tick;
    }
}

TEST_F(ZoomTest, QtFontZoomScalesItsSize)
{
    QFont dejaVu("DejaVu Sans Mono");
    dejaVu.setPixelSize(10);
    ui->Label1->SetDisplayFont(dejaVu);
    ASSERT_FALSE(ui->Label1->ShowsBuiltinFace());
    ui->Label1->SetText("ABCD");
    const QSize one = Shown();
    CtrlKey(Qt::Key_Plus);
    EXPECT_NEAR(Shown().width(), 2 * one.width(), 4);
    EXPECT_NEAR(Shown().height(), 2 * one.height(), 2);
    EXPECT_EQ(ui->Label1->DisplayFont().pixelSize(), 10) << "the font itself keeps its size";
}

} // namespace

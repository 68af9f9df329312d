// The main window as it starts, its slider, and where right clicks open the
// context menu.
#include "AppTestSupport.h"

#include "app/TFrameLabel.h"
#include "app/TIntervalTimer.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

using glimtest::FormTest;
using glimtest::FormUi;

// Turns a menu into its item texts in order, writing each separator as "-", so a whole menu layout
// compares in one QStringList equality and a moved or missing separator shows as a mismatch.
QStringList ActionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The first block of checks fixes the starting state that the later tests build on: the timer is
// stopped at a 50 ms interval, the label shows "..." at (8, 48), and the status panel is empty.
TEST_F(FormTest, StartsStoppedWithItsCaptionAndEmptyDisplay)
{
    EXPECT_EQ(form->windowTitle(), "Zarnop : Glimtrace");
    EXPECT_EQ(ui->Label1->Text(), "...");
    EXPECT_EQ(ui->Label1->pos(), QPoint(8, 48));
    EXPECT_FALSE(ui->tmr1->Enabled());
    EXPECT_EQ(ui->tmr1->Interval(), 50);
    EXPECT_EQ(ui->stat1Panel->text(), "");
    // No sequence: Start / Stop runs the timer, whose first tick finds no
    // frame and stops it, showing nothing.
    ui->Stop1->trigger();
    // Polls instead of checking at once, because trigger() only enables the timer and the
    // disabling happens later, on a tick delivered by the event loop.
    ASSERT_TRUE(glimtest::WaitUntil([&] { return !ui->tmr1->Enabled(); }));
    EXPECT_EQ(form->windowTitle(), "Zarnop : Glimtrace");
    EXPECT_EQ(ui->Label1->Text(), "...");
    // Running and stopping the timer leaves the conversion quality at its starting value of 3.
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), 3);
}

TEST_F(FormTest, SliderStartsAt50WithoutHint)
{
    const QSlider* s = ui->TrackBar1;
    EXPECT_EQ(s->geometry(), QRect(8, 8, 345, 33));
    EXPECT_EQ(s->minimum(), 1);
    EXPECT_EQ(s->maximum(), 1000);
    EXPECT_EQ(s->value(), 50);
    EXPECT_EQ(s->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(s->tickInterval(), 10);
    EXPECT_EQ(s->singleStep(), 1);
    EXPECT_EQ(s->pageStep(), 2);
    EXPECT_TRUE(s->toolTip().isEmpty());
}

TEST_F(FormTest, SliderHasTheFocusSoArrowKeysMoveIt)
{
    form->activateWindow();
    // Activation and focus can arrive after activateWindow() returns, so the test waits for some
    // focus widget before it checks which one holds the focus.
    ASSERT_TRUE(glimtest::WaitUntil([&] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), ui->TrackBar1);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &right);
    // One Right key moves the slider by its singleStep of 1, from 50 to 51, and the next line
    // shows that the timer interval follows the slider value one to one.
    EXPECT_EQ(ui->TrackBar1->value(), 51);
    EXPECT_EQ(ui->tmr1->Interval(), 51);
}

TEST_F(FormTest, OuterSizeAndCentredPlace)
{
    EXPECT_EQ(form->frameGeometry().size(), QSize(374, 230));
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    // Centres are compared with a Manhattan tolerance of 2, which allows one pixel of rounding on
    // each axis when an odd-sized frame is centred.
    EXPECT_LE((form->frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST_F(FormTest, MenusHoldThePlayerAndConversionCommands)
{
    EXPECT_EQ(ui->File1->title(), "&File");
    EXPECT_EQ(ActionTexts(ui->File1), QStringList({"&Open Frame", "-", "&Convert Pictures", "C&ancel Convert",
                                                     "C&hange Quality", "-", "&Exit"}));
    EXPECT_EQ(ActionTexts(ui->pm1), QStringList({"&Fonts", "-", "&Start / Stop"}));
}

// One slider position and the tooltip text expected once the slider is there.
struct SliderCase {
    int position;
    const char* hint;
};

// Gives gtest a readable name for the parameter in failure output.
void PrintTo(const SliderCase& c, std::ostream* os)
{
    *os << "position " << c.position;
}

class SliderMove : public FormTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderMove, SetsIntervalAndHint)
{
    // The cases cover both ends of the range, 1 and 1000, and one value in between, and each
    // position must carry over unchanged into the interval and the hint.
    ui->TrackBar1->setValue(GetParam().position);
    EXPECT_EQ(ui->tmr1->Interval(), GetParam().position);
    EXPECT_EQ(ui->TrackBar1->toolTip(), GetParam().hint);
    // Moving the slider changes only the interval, so a stopped timer stays stopped.
    EXPECT_FALSE(ui->tmr1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Window, SliderMove,
                         testing::Values(SliderCase{1, "Timer Interval : 1"}, SliderCase{51, "Timer Interval : 51"},
                                         SliderCase{1000, "Timer Interval : 1000"}));

// Outer widths the stopped window is resized to, one after the other; the
// last is narrower than the slider's laid-out width.
struct ResizeCase {
    const char* name;
    std::vector<int> widths;
};

void PrintTo(const ResizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppedResize : public FormTest, public testing::WithParamInterface<ResizeCase> {};

// Help > Make a Donation, a click into the address box, then on the panel's
// free area: closing the panel moves the focus on to the slider.
TEST_P(StoppedResize, SliderFitsTheWindowSoTheFocusDoesNotScrollIt)
{
    form->activateWindow();
    ASSERT_TRUE(glimtest::WaitUntil([&] { return QApplication::focusWidget() != nullptr; }));
    // resize() takes the inner width, so each target outer width has the decoration width
    // subtracted first; if the frame adds 2 px, a target of 250 becomes resize(248).
    const int frameExtra = form->frameGeometry().width() - form->width();
    for (const int width : GetParam().widths) {
        form->resize(width - frameExtra, form->height());
        // Waits because a resize of a shown window can be applied by the window system after
        // resize() returns.
        ASSERT_TRUE(glimtest::WaitUntil([&] { return form->frameGeometry().width() == width; }));
    }
    // After the last resize the slider is expected at the outer width minus 30, so 250 gives 220:
    // it shrinks with the window, while in the widened-then-narrowed case it must not keep the
    // width it had at 900.
    EXPECT_EQ(ui->TrackBar1->width(), GetParam().widths.back() - 30);

    ui->Donate1->trigger();
    glimtest::LeftClick(ui->Edit2, QPoint(4, ui->Edit2->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), ui->Edit2);
    glimtest::LeftClick(ui->grp2, QPoint(10, ui->grp2->height() - 6));
    ASSERT_TRUE(ui->grp2->isHidden());
    // Moving the focus to the slider is the step that could scroll a slider wider than the view
    // into sight.
    ASSERT_EQ(QApplication::focusWidget(), ui->TrackBar1);
    // Lets any deferred layout or scrolling run before the scroll bar is read.
    glimtest::Pump(20);
    EXPECT_EQ(ui->scroll->horizontalScrollBar()->value(), 0);
    EXPECT_FALSE(ui->scroll->horizontalScrollBar()->isVisible());
}

// The name generator names each instance after its name field, so the tests read as Narrowed and
// WidenedThenNarrowed.
INSTANTIATE_TEST_SUITE_P(Window, StoppedResize,
                         testing::Values(ResizeCase{"Narrowed", {250}}, ResizeCase{"WidenedThenNarrowed", {900, 250}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Points are given in window coordinates because RightClick is sent to the form and not to the
// widget under the point.
struct ClickCase {
    const char* name;
    // Where, in window coordinates, given the window.
    QPoint (*where)(const FormUi& ui);
    bool opensMenu;
};

// pos of w in its window's coordinates.
QPoint InWindow(const QWidget* w, QPoint pos)
{
    // mapTo goes up the parent chain to the top-level widget, so the result is valid for the form
    // however deeply w is nested.
    return w->mapTo(w->window(), pos);
}
QPoint InsideLabel(const FormUi& ui)
{
    return InWindow(ui.Label1, ui.Label1->rect().center());
}
QPoint RightOfLabel(const FormUi& ui)
{
    // 20 px past the label's right edge at half its height, which lies outside the label while it
    // shows "...".
    return InWindow(ui.Label1, QPoint(ui.Label1->width() + 20, ui.Label1->height() / 2));
}
QPoint BelowLabel(const FormUi& ui)
{
    // 20 px below the label's bottom edge, near its left side.
    return InWindow(ui.Label1, QPoint(2, ui.Label1->height() + 20));
}
QPoint OnSlider(const FormUi& ui)
{
    return InWindow(ui.TrackBar1, ui.TrackBar1->rect().center());
}
QPoint OnStatusBar(const FormUi& ui)
{
    return InWindow(ui.stat1, ui.stat1->rect().center());
}

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class RightClickAt : public FormTest, public testing::WithParamInterface<ClickCase> {};

// Only the InsideLabel case expects the menu; the other four points are near the label or on other
// widgets and must not open it.
TEST_P(RightClickAt, OpensContextMenuOnlyOverTheLabel)
{
    glimtest::RightClick(form.get(), GetParam().where(*ui));
    EXPECT_EQ(ui->pm1->isVisible(), GetParam().opensMenu);
    // Hides the popup so it does not stay open after the test.
    ui->pm1->hide();
}

INSTANTIATE_TEST_SUITE_P(Window, RightClickAt,
                         testing::Values(ClickCase{"InsideLabel", InsideLabel, true},
                                         ClickCase{"RightOfLabel", RightOfLabel, false},
                                         ClickCase{"BelowLabel", BelowLabel, false},
                                         ClickCase{"OnSlider", OnSlider, false},
                                         ClickCase{"OnStatusBar", OnStatusBar, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(FormTest, ContextMenuFollowsTheLabelsCurrentSize)
{
    // A wider frame makes the label wider: the click right of "..." now hits it.
    const QPoint formerlyOutside = RightOfLabel(*ui);
    // The point was taken while the label showed "...", so it lay outside it; 200 '#' cells widen
    // the label past that point.
    ui->Label1->SetText(std::string(200, '#'));
    glimtest::RightClick(form.get(), formerlyOutside);
    EXPECT_TRUE(ui->pm1->isVisible());
    ui->pm1->hide();
}

TEST_F(FormTest, StartStopFromContextMenuToggles)
{
    ui->Stop1->trigger();
    // Each check comes right after trigger(), before the event loop can deliver a tick, so it sees
    // the toggle alone: the first trigger enables the timer and the second disables it.
    EXPECT_TRUE(ui->tmr1->Enabled());
    ui->Stop1->trigger();
    EXPECT_FALSE(ui->tmr1->Enabled());
}

} // namespace

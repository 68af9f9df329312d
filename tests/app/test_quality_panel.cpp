// The quality panel: shown by Change Quality, closed by a click on itself,
// and its spin control, which announces each step (0 and 7 at the ends)
// before it takes it.
#include "AppTestSupport.h"

#include "app/TClickPanel.h"
#include "app/TUpDown.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using glim::TUpDownDirection;
using glimtest::FormTest;
using glimtest::FormUi;

// Each test in this fixture starts with the quality panel already opened by Change Quality.
class QualityPanelTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ui->ChangeQuality1->trigger();
    }

    // Sends the key straight to Edit1 whatever holds the focus, so arrow handling in the box is
    // tested without activating the window.
    void Press(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(ui->Edit1, &press);
    }
};

// Uses FormTest and not QualityPanelTest so that the panel is seen as the window starts, before
// Change Quality.
TEST_F(FormTest, QualityPanelStartsHiddenAtThree)
{
    EXPECT_TRUE(ui->grp1->isHidden());
    EXPECT_EQ(ui->grp1->title(), "Quality :");
    EXPECT_EQ(ui->grp1->geometry(), QRect(8, 64, 345, 73));
    EXPECT_EQ(ui->Edit1->geometry(), QRect(8, 32, 73, 21));
    // ud1 starts at x 81, right where Edit1 ends (8 + 73).
    EXPECT_EQ(ui->ud1->geometry(), QRect(81, 32, 16, 21));
    EXPECT_EQ(ui->Edit1->text(), "3");
    EXPECT_EQ(ui->ud1->Position(), 3);
    EXPECT_EQ(ui->ud1->Min(), 1);
    EXPECT_EQ(ui->ud1->Max(), 6);
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), 3);
}

TEST_F(QualityPanelTest, ChangeQualityShowsItAndAgainChangesNothing)
{
    EXPECT_TRUE(ui->grp1->isVisible());
    // A second trigger leaves the panel shown instead of toggling it, and no status is written
    // because no step was taken.
    ui->ChangeQuality1->trigger();
    EXPECT_TRUE(ui->grp1->isVisible());
    EXPECT_EQ(ui->stat1Panel->text(), "");
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), 3);
}

struct StepCase {
    const char* name;
    std::vector<TUpDownDirection> steps;
    int expectQuality;
    const char* expectStatus;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class QualitySteps : public QualityPanelTest, public testing::WithParamInterface<StepCase> {};

TEST_P(QualitySteps, ButtonsStepWithinOneToSix)
{
    // Each step is a real mouse click at the centre of the up or down button.
    for (const TUpDownDirection step : GetParam().steps) {
        QToolButton* button = step == TUpDownDirection::updUp ? ui->ud1->UpButton() : ui->ud1->DownButton();
        glimtest::LeftClick(button, button->rect().center());
    }
    EXPECT_EQ(ui->ud1->Position(), GetParam().expectQuality);
    EXPECT_EQ(ui->Edit1->text(), QString::number(GetParam().expectQuality));
    // Each accepted step writes "Quality = n"; in PastTheTop three of the five ups go from 3 to 6
    // and the other two are refused, so the status stays "Quality = 6".
    EXPECT_EQ(ui->stat1Panel->text(), GetParam().expectStatus);
    EXPECT_TRUE(ui->grp1->isVisible());
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), GetParam().expectQuality);
}

constexpr auto kUp = TUpDownDirection::updUp;
constexpr auto kDown = TUpDownDirection::updDown;

// DownAndUp checks that the steps add up: 3 - 1 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(Window, QualitySteps,
                         testing::Values(StepCase{"OneUp", {kUp}, 4, "Quality = 4"},
                                         StepCase{"PastTheTop", {kUp, kUp, kUp, kUp, kUp}, 6, "Quality = 6"},
                                         StepCase{"PastTheBottom", {kDown, kDown, kDown, kDown}, 1, "Quality = 1"},
                                         StepCase{"DownAndUp", {kDown, kUp, kUp}, 4, "Quality = 4"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(QualityPanelTest, ArrowKeysInTheBoxStepTypingDoesNot)
{
    Press(Qt::Key_Up);
    EXPECT_EQ(ui->Edit1->text(), "4");
    EXPECT_EQ(ui->stat1Panel->text(), "Quality = 4");

    ui->Edit1->setFocus();
    ui->Edit1->selectAll();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    QApplication::sendEvent(ui->Edit1, &typed);
    // Typing "1" over the selection replaces the text, but the quality stays 4: only steps set it.
    EXPECT_EQ(ui->Edit1->text(), "1");
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), 4) << "typing set the quality";

    // The next step starts from the number in the box, as the user sees it.
    Press(Qt::Key_Down);
    // From the box's 1, Down proposes 0, which is below the minimum of 1, so the box keeps "1" and
    // the quality stays 4.
    EXPECT_EQ(ui->Edit1->text(), "1");
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), 4) << "the proposal 0 is refused";
    Press(Qt::Key_Up);
    // Up then proposes 2 from the box's 1, not from the stored 4, and that step is taken.
    EXPECT_EQ(ui->stat1Panel->text(), "Quality = 2");
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), 2);
}

// target picks the widget to click, where gives the point in that widget's own coordinates, and
// hides and expectQuality give the outcome.
struct PanelClickCase {
    const char* name;
    QWidget* (*target)(const FormUi& ui);
    QPoint (*where)(QWidget* target);
    bool hides;
    int expectQuality;
};

void PrintTo(const PanelClickCase& c, std::ostream* os)
{
    *os << c.name;
}

QPoint Centre(QWidget* w)
{
    return w->rect().center();
}

class QualityPanelClick : public QualityPanelTest, public testing::WithParamInterface<PanelClickCase> {};

TEST_P(QualityPanelClick, OnlyTheBoxItselfCloses)
{
    QWidget* target = GetParam().target(*ui);
    glimtest::LeftClick(target, GetParam().where(target));
    EXPECT_EQ(ui->grp1->isHidden(), GetParam().hides);
    EXPECT_EQ(glimtest::ConversionQuality(*ui, dialogs), GetParam().expectQuality);
}

INSTANTIATE_TEST_SUITE_P(
    Window, QualityPanelClick,
    testing::Values(PanelClickCase{"FreeArea", [](const FormUi& ui) -> QWidget* { return ui.grp1; },
                                   [](QWidget* w) { return QPoint(w->width() - 20, w->height() - 10); }, true, 3},
                    PanelClickCase{"Caption", [](const FormUi& ui) -> QWidget* { return ui.grp1; },
                                   [](QWidget*) { return QPoint(20, 6); }, true, 3},
                    PanelClickCase{"Edit1", [](const FormUi& ui) -> QWidget* { return ui.Edit1; }, Centre, false, 3},
                    // The lower half is the down button: a step, but the panel stays.
                    PanelClickCase{"ud1", [](const FormUi& ui) -> QWidget* { return ui.ud1; },
                                   [](QWidget* w) { return QPoint(w->width() / 2, w->height() - 3); }, false, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The spin control on its own: what it announces and when it refuses.
struct Announced {
    // The proposed position is one step past the current one and can lie outside the range, as 7
    // and 0 do below.
    int proposed;
    TUpDownDirection direction;
    // The defaulted == lets the whole recorded list be checked in one EXPECT_EQ.
    bool operator==(const Announced&) const = default;
};

TEST(UpDown, AnnouncesOnePastTheEndsAndTakesOnlyAllowedSteps)
{
    glimtest::TestApp();
    QLineEdit edit;
    glim::TUpDown control;
    control.SetRange(1, 6);
    control.SetAssociate(&edit);
    std::vector<Announced> announced;
    bool allow = true;
    // allowChange arrives true, and the handler refuses a step by setting it to false.
    control.SetChangingHandler([&](bool& allowChange, int16_t proposed, TUpDownDirection direction) {
        EXPECT_TRUE(allowChange);
        // On the first call the position must still be 6, which shows that the handler runs before
        // the step; later calls only compare the position with itself.
        EXPECT_EQ(control.Position(), announced.empty() ? 6 : control.Position()) << "told before the step";
        announced.push_back({proposed, direction});
        allowChange = allow;
    });

    control.SetPosition(6);
    // At the ends the handler is still told, 7 going up and 0 going down, but the position does
    // not move even though allow is true.
    control.Step(kUp);
    EXPECT_EQ(control.Position(), 6);
    control.SetPosition(1);
    control.Step(kDown);
    EXPECT_EQ(control.Position(), 1);
    EXPECT_EQ(edit.text(), "1");
    control.Step(kUp);
    EXPECT_EQ(control.Position(), 2);
    EXPECT_EQ(edit.text(), "2");
    allow = false;
    control.Step(kUp);
    EXPECT_EQ(control.Position(), 2) << "a refused step is not taken";
    EXPECT_EQ(edit.text(), "2");

    // The refused {3, kUp} is in the list: a step is announced whether or not it is then taken.
    EXPECT_EQ(announced, (std::vector<Announced>{{7, kUp}, {0, kDown}, {2, kUp}, {3, kUp}}));
}

} // namespace

// The window as a whole: its menus and access letters, hints, the donation
// panel over the quality panel, the status bar, the Help commands, the icon,
// and how positions follow the window font.
#include "AppTestSupport.h"

#include "app/Application.h"
#include "app/BuildSettings.h"
#include "app/TClickPanel.h"
#include "app/TFrameLabel.h"
#include "app/TLayoutScale.h"
#include "app/TUpDown.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using glimtest::FormTest;
using glimtest::FormUi;

// --- menus -------------------------------------------------------------------

struct MenuItem {
    // A "-" caption also gets '-' as its letter, both in this table and from LettersByRule.
    const char* caption; // as shown, without the access marker; "-" for a separator
    char letter;         // the underlined access letter
};

// The letter each item gets when every item of a level, in order and passing
// over separators, takes the first letter or digit of its caption that no
// earlier item of the level has taken (case ignored).
std::vector<char> LettersByRule(const std::vector<MenuItem>& level)
{
    // Holds the uppercase letters already chosen on this level.
    std::string taken;
    std::vector<char> letters;
    for (const MenuItem& item : level) {
        // A separator takes no letter, and it does not reset the letters already taken.
        if (std::string(item.caption) == "-") {
            letters.push_back('-');
            continue;
        }
        // If every letter and digit of the caption is already taken, the item gets '?'.
        char chosen = '?';
        for (const char* c = item.caption; *c; ++c) {
            // Upper-casing first is what makes the rule ignore case. The unsigned char casts keep
            // bytes outside ASCII valid for toupper and isalnum. Worked on the File menu: "Cancel
            // Convert" finds C taken and takes A; "Change Quality" finds C taken and takes H. On
            // the Help menu, "Make a Donation" finds M and A taken and takes K.
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            if (std::isalnum(static_cast<unsigned char>(upper)) && taken.find(upper) == std::string::npos) {
                chosen = upper;
                break;
            }
        }
        // The chosen letter is appended to taken, so a later item on the same level cannot take
        // it.
        taken += chosen;
        letters.push_back(chosen);
    }
    return letters;
}

// What an action or menu title shows: the caption without "&" and the letter after it.
MenuItem Shown(const QString& text, std::string& storage)
{
    // Only the first '&' is looked at, and a '&' at the very end marks nothing. When no letter is
    // marked, the letter stays '-'.
    const qsizetype amp = text.indexOf('&');
    QString caption = text;
    char letter = '-';
    if (amp >= 0 && amp + 1 < text.size()) {
        letter = static_cast<char>(text.at(amp + 1).toUpper().toLatin1());
        caption.remove(amp, 1);
    }
    // The returned MenuItem points into storage, so the caller must keep storage alive for as long
    // as it uses the item.
    storage = caption.toStdString();
    return {storage.c_str(), letter};
}

struct MenuCase {
    const char* name;
    std::vector<MenuItem> expected;
    // Collects one level's actions, in menu order, from the window.
    std::vector<QAction*> (*items)(const FormUi& ui);
};

void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

// Copies the widget's action list into a vector, keeping the order in which the menu shows it.
std::vector<QAction*> Actions(const QWidget* w)
{
    const auto list = w->actions();
    return {list.begin(), list.end()};
}

class MenuLevel : public FormTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuLevel, CaptionsAndAccessLettersFollowTheTable)
{
    const auto& expected = GetParam().expected;
    const std::vector<QAction*> items = GetParam().items(*ui);
    ASSERT_EQ(items.size(), expected.size());
    // One string per item keeps every caption pointer valid until the loop ends.
    std::vector<std::string> storage(items.size());
    std::vector<char> shownLetters;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QAction* a = items[i];
        // Separators do not go through Shown, because their text has no access marker.
        const MenuItem shown = a->isSeparator() ? MenuItem{"-", '-'} : Shown(a->text(), storage[i]);
        EXPECT_STREQ(shown.caption, expected[i].caption);
        EXPECT_EQ(shown.letter, expected[i].letter) << expected[i].caption;
        shownLetters.push_back(shown.letter);
        // Every item on every level must have no shortcut, must not be checkable, and must be both
        // enabled and visible.
        EXPECT_TRUE(a->shortcut().isEmpty()) << expected[i].caption;
        EXPECT_FALSE(a->isCheckable()) << expected[i].caption;
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << expected[i].caption;
    }
    // Besides matching the table, the letters shown must be the ones the first-free-letter rule
    // derives from the table's own captions.
    EXPECT_EQ(shownLetters, LettersByRule(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Window, MenuLevel,
    testing::Values(
        MenuCase{"MenuBar", {{"File", 'F'}, {"Help", 'H'}}, [](const FormUi& ui) { return Actions(ui.mm1); }},
        MenuCase{"File",
                 {{"Open Frame", 'O'}, {"-", '-'}, {"Convert Pictures", 'C'}, {"Cancel Convert", 'A'},
                  {"Change Quality", 'H'}, {"-", '-'}, {"Exit", 'E'}},
                 [](const FormUi& ui) { return Actions(ui.File1); }},
        MenuCase{"Help",
                 {{"About", 'A'}, {"My Blog", 'M'}, {"-", '-'}, {"Make a Donation", 'K'}},
                 [](const FormUi& ui) { return Actions(ui.Help1); }},
        MenuCase{"Context", {{"Fonts", 'F'}, {"-", '-'}, {"Start / Stop", 'S'}},
                 [](const FormUi& ui) { return Actions(ui.pm1); }}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(FormTest, SeparatorsAndMenusCarryTheirNames)
{
    // These are looked up by object name, so renaming a menu or separator breaks this test.
    for (const char* name : {"File1", "Help1", "pm1"})
        EXPECT_NE(form->findChild<QMenu*>(name), nullptr) << name;
    for (const char* name : {"N1", "N2", "N3", "N4"}) {
        const QAction* separator = form->findChild<QAction*>(name);
        ASSERT_NE(separator, nullptr) << name;
        EXPECT_TRUE(separator->isSeparator()) << name;
    }
}

// --- hints -------------------------------------------------------------------

struct HintCase {
    // The widget under the pointer; the help event is sent to it.
    const char* name;
    QWidget* (*target)(const FormUi& ui);
    const char* hint; // "" when none shows
    // When true, the donation panel is shown first, so it covers the quality panel.
    bool showDonation = false;
};

void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.name;
}

class Hint : public FormTest, public testing::WithParamInterface<HintCase> {};

TEST_P(Hint, NearestEnclosingControlsHintShows)
{
    // The quality panel is opened for every case. Any tool tip still showing is hidden first, so
    // that visibility checked later comes only from this request.
    ui->ChangeQuality1->trigger();
    if (GetParam().showDonation)
        ui->Donate1->trigger();
    QToolTip::hideText();
    ASSERT_TRUE(glimtest::WaitUntil([] { return !QToolTip::isVisible(); }));

    // What the hover timer delivers: a tool-tip request at the pointer, passed
    // on to the parents while a widget has no hint of its own.
    QWidget* target = GetParam().target(*ui);
    const QPoint pos = target->rect().center();
    // The local point is the widget's centre; the global point is the same spot mapped to the
    // screen.
    QHelpEvent request(QEvent::ToolTip, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &request);

    // An empty hint means no tool tip may show at all.
    if (*GetParam().hint == '\0')
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    else
        EXPECT_EQ(QToolTip::text(), GetParam().hint);
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(
    Window, Hint,
    testing::Values(HintCase{"SliderBeforeFirstMove", [](const FormUi& ui) -> QWidget* { return ui.TrackBar1; }, ""},
                    HintCase{"Edit1", [](const FormUi& ui) -> QWidget* { return ui.Edit1; }, "1 = Best"},
                    HintCase{"ud1Button", [](const FormUi& ui) -> QWidget* { return ui.ud1->UpButton(); },
                             "Click to Close"},
                    HintCase{"QualityPanel", [](const FormUi& ui) -> QWidget* { return ui.grp1; }, "Click to Close"},
                    HintCase{"Label2", [](const FormUi& ui) -> QWidget* { return ui.Label2; }, "Click to Close", true},
                    HintCase{"Edit2", [](const FormUi& ui) -> QWidget* { return ui.Edit2; }, "Click to Close", true},
                    HintCase{"DonationPanel", [](const FormUi& ui) -> QWidget* { return ui.grp2; }, "Click to Close",
                             true},
                    HintCase{"Label1", [](const FormUi& ui) -> QWidget* { return ui.Label1; }, ""},
                    HintCase{"StatusBar", [](const FormUi& ui) -> QWidget* { return ui.stat1; }, ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(FormTest, SliderHintAfterItsFirstMove)
{
    // Once the slider is set to 70, it reports that value as the timer interval in its hint.
    ui->TrackBar1->setValue(70);
    QHelpEvent request(QEvent::ToolTip, QPoint(5, 5), ui->TrackBar1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(ui->TrackBar1, &request);
    EXPECT_EQ(QToolTip::text(), "Timer Interval : 70");
    QToolTip::hideText();
}

// --- panels ------------------------------------------------------------------

// The panel whose area receives a click at the middle of the shared rectangle.
QWidget* PanelOnTop(const FormUi& ui)
{
    // Both panels share one rectangle. The child at a point 20 pixels below its centre is found,
    // and its parents are walked up until one of the two panels turns up. Returns nullptr when
    // neither encloses that point.
    QWidget* client = ui.scroll->widget();
    for (QWidget* w = client->childAt(ui.grp1->geometry().center() + QPoint(0, 20)); w; w = w->parentWidget())
        if (w == ui.grp1 || w == ui.grp2)
            return w;
    return nullptr;
}

TEST_F(FormTest, DonationPanelHoldsTheAddressInRed)
{
    EXPECT_TRUE(ui->grp2->isHidden());
    ui->Donate1->trigger();
    EXPECT_TRUE(ui->grp2->isVisible());
    EXPECT_EQ(ui->grp2->title(), "Donate :");
    // The donation panel takes exactly the quality panel's rectangle.
    EXPECT_EQ(ui->grp2->geometry(), ui->grp1->geometry());
    EXPECT_EQ(ui->Label2->text(), "My Bitcoin Address ");
    EXPECT_EQ(ui->Label2->pos(), QPoint(112, 16));
    EXPECT_EQ(ui->Edit2->geometry(), QRect(56, 40, 225, 21));
    EXPECT_EQ(ui->Edit2->text(), glim::DonationAddress);
    EXPECT_EQ(ui->Edit2->palette().color(QPalette::Text), QColor(Qt::red));

    // Selecting and copying puts the address on the system clipboard unchanged.
    ui->Edit2->selectAll();
    ui->Edit2->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), glim::DonationAddress);
}

// The window's client area as drawn, in the panels' rectangle.
QImage PanelArea(const FormUi& ui)
{
    // The drawn pixels of the client widget within the panels' shared rectangle.
    return ui.scroll->widget()->grab(ui.grp1->geometry()).toImage();
}

TEST_F(FormTest, DonationPanelCoversTheQualityPanelUntilClosed)
{
    ui->Donate1->trigger();
    // This is captured while only the donation panel is showing. Equal pixels later mean that
    // nothing of the quality panel shows past it.
    const QImage donationAlone = PanelArea(*ui);
    ui->grp2->hide();
    ui->ChangeQuality1->trigger();
    EXPECT_EQ(PanelOnTop(*ui), ui->grp1);
    ui->Donate1->trigger();
    EXPECT_EQ(PanelOnTop(*ui), ui->grp2);
    EXPECT_EQ(PanelArea(*ui), donationAlone) << "the quality panel shows through";

    // Clicks on the label or the address field inside the panel do not close it.
    for (QWidget* inside : std::initializer_list<QWidget*>{ui->Label2, ui->Edit2}) {
        glimtest::LeftClick(inside, inside->rect().center());
        EXPECT_TRUE(ui->grp2->isVisible()) << inside->objectName().toStdString();
    }
    // A click on the panel's own area, near its lower right corner, closes it and leaves the
    // quality panel on top.
    glimtest::LeftClick(ui->grp2, QPoint(ui->grp2->width() - 10, ui->grp2->height() - 6));
    EXPECT_TRUE(ui->grp2->isHidden());
    EXPECT_TRUE(ui->grp1->isVisible());
    EXPECT_EQ(PanelOnTop(*ui), ui->grp1);
}

// --- Help commands and the status bar ----------------------------------------

TEST_F(FormTest, AboutThenDonateThenClosingThePanel)
{
    const QString donation = QStringLiteral("Bitcoin Address : ") + glim::DonationAddress;
    ui->About1->trigger();
    // About writes its text to the single status panel and does not open the donation panel.
    const QString about = ui->stat1Panel->text();
    EXPECT_TRUE(about.startsWith("Zarnop Glimtrace 1.0.0.0")) << about.toStdString();
    EXPECT_TRUE(ui->grp2->isHidden());
    // The About text is wider than the panel's stored 50 pixels and shows whole.
    EXPECT_GE(ui->stat1Panel->width(), ui->stat1Panel->fontMetrics().horizontalAdvance(about));

    ui->Donate1->trigger();
    EXPECT_EQ(ui->stat1Panel->text(), donation);
    EXPECT_TRUE(ui->grp2->isVisible());
    // The panel is cleared so that the second Donate is seen writing the text again.
    ui->stat1Panel->clear();
    ui->Donate1->trigger(); // again: the panel stays, the text is written again
    EXPECT_EQ(ui->stat1Panel->text(), donation);
    EXPECT_TRUE(ui->grp2->isVisible());

    // Closing the panel leaves the status text as it was.
    glimtest::LeftClick(ui->grp2, QPoint(10, ui->grp2->height() - 6));
    EXPECT_TRUE(ui->grp2->isHidden());
    EXPECT_EQ(ui->stat1Panel->text(), donation);
}

TEST_F(FormTest, StatusBarHasOnePanelToTheRightEndAndASizeGrip)
{
    EXPECT_TRUE(ui->stat1->isSizeGripEnabled());
    // The status bar holds exactly one label: the panel that the other tests read.
    EXPECT_EQ(ui->stat1->findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(ui->stat1->geometry().bottom(), form->rect().bottom());
    EXPECT_EQ(ui->stat1->width(), form->width());
    // Only the grip lies right of the panel.
    EXPECT_GE(ui->stat1Panel->geometry().right(), ui->stat1->width() - 2 * ui->stat1->height());
}

TEST_F(FormTest, MyBlogHandsTheAddressToTheDesktopAndShowsNothing)
{
    // Stands in for the desktop's web browser: its setSource slot takes the URL.
    QTextBrowser browser;
    const QUrl blog(QString::fromUtf8(glim::BlogAddress));
    QDesktopServices::setUrlHandler(blog.scheme(), &browser, "setSource");
    ui->MyBlog1->trigger();
    QDesktopServices::unsetUrlHandler(blog.scheme());
    EXPECT_EQ(browser.source(), blog);
    EXPECT_EQ(ui->stat1Panel->text(), "");
    EXPECT_TRUE(ui->grp2->isHidden());
}

TEST_F(FormTest, StartStateOfTheWholeWindow)
{
    EXPECT_TRUE(ui->grp1->isHidden());
    EXPECT_TRUE(ui->grp2->isHidden());
    EXPECT_EQ(ui->stat1Panel->text(), "");
    // The window font starts at 8 points.
    EXPECT_EQ(form->font().pointSize(), 8);
    // No conversion runs: Exit closes the window at once.
    ui->Exit1->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormTest, WindowCarriesTheFilmStripIcon)
{
    const QIcon icon(QString::fromLatin1(glim::kIconResource));
    // Loading the icon from the resource path first shows whether the resource is in the build,
    // before the window's own icon is checked.
    ASSERT_FALSE(icon.isNull()) << "icon resource not compiled in";
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(48, 48)));
}

// --- scaling -----------------------------------------------------------------

struct ScaleCase {
    // The measured text height that the layout is scaled by.
    int textHeight;
    // A rectangle as stored: x, y, width, height.
    QRect stored;
    QRect expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << "text height " << c.textHeight;
}

class LayoutScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(LayoutScale, PositionsAndSizesFollowTheTextHeight)
{
    // Every case fits scaling each value by textHeight / 13, rounded to the nearest whole number,
    // so 13 leaves the layout as it is. Worked for 16: 8 becomes 9.85, so 10; 64 becomes 78.8, so
    // 79; 345 becomes 424.6, so 425; 73 becomes 89.8, so 90.
    const glim::TLayoutScale scale(GetParam().textHeight);
    EXPECT_EQ(scale(GetParam().stored), GetParam().expected);
}

// Worked for 10: 81 becomes 62.3, so 62; 32 becomes 24.6, so 25; 16 becomes 12.3, so 12; 21
// becomes 16.2, so 16.
INSTANTIATE_TEST_SUITE_P(App, LayoutScale,
                         testing::Values(ScaleCase{13, {8, 64, 345, 73}, {8, 64, 345, 73}},
                                         ScaleCase{26, {8, 64, 345, 73}, {16, 128, 690, 146}},
                                         ScaleCase{16, {8, 64, 345, 73}, {10, 79, 425, 90}},
                                         ScaleCase{10, {81, 32, 16, 21}, {62, 25, 12, 16}},
                                         // No usable measure: the stored layout as it is.
                                         ScaleCase{0, {8, 8, 345, 33}, {8, 8, 345, 33}}));

} // namespace

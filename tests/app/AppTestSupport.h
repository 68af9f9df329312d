// Helpers for the widget tests: one QApplication for the whole program
// (headless unless a display is asked for), dialogs answered from a script,
// the window's components found by their object names, waiting on the event
// loop, and a right click delivered the way the window system delivers it.
#pragma once

#include "app/IDialogProvider.h"
#include "app/TClickPanel.h"
#include "app/TForm1.h"
#include "app/TFrameLabel.h"
#include "app/TIntervalTimer.h"
#include "app/TOpenDialog.h"
#include "app/TUpDown.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPoint>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace glimtest {

QApplication& TestApp();

// Runs the event loop until pred holds or timeoutMs passes; returns pred().
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void Pump(int ms);

// A right button press and release at pos (window coordinates) of top.
void RightClick(QWidget* top, QPoint pos);
// A left button press and release at pos (coordinates of w), delivered
// through w's window so that it lands on whatever widget lies there.
void LeftClick(QWidget* w, QPoint pos);

// Drags data over the frame display of the form and drops it there, as the
// window system delivers a drag: enter, move, drop.
struct DropOutcome {
    bool enterAccepted;
    bool moveAccepted;
    bool dropAccepted;
    Qt::DropAction action;
};
DropOutcome DropOnForm(glim::TForm1& form, const QMimeData& data, Qt::DropActions actions);
// A local file dragged from a file manager and dropped on the form.
DropOutcome DropFileOnForm(glim::TForm1& form, const std::string& path);

// Runs an action at the event pump of picture n of a conversion run on the
// form: the caption announces the picture, and a call queued then is
// handled by that picture's pump.
class PumpActions {
public:
    explicit PumpActions(glim::TForm1& form) : form_(form) {}
    void At(int n, std::function<void()> action);

private:
    glim::TForm1& form_;
    std::map<int, std::function<void()>> actions_;
    bool connected_ = false;
};

class ScriptedDialogs : public glim::IDialogProvider {
public:
    std::deque<std::optional<QString>> openAnswers; // unscripted: cancel
    std::deque<std::optional<glim::TDisplayFont>> fontAnswers;
    bool throwInOpen = false;
    bool throwInFont = false;
    std::vector<glim::TOpenDialog> openDialogs; // each as it was given
    std::vector<glim::TDisplayFont> fontsGiven;

    std::optional<QString> GetOpenFileName(QWidget*, const glim::TOpenDialog& dialog) override;
    std::optional<glim::TDisplayFont> GetFont(QWidget*, const glim::TDisplayFont& initial) override;
};

// The child of parent named name, as the tests reach every component of the
// window: through its object name, not through the form's members. Throws,
// which fails the test, when there is none.
template <class T>
T* Child(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        throw std::logic_error(std::string("no component named ") + name);
    return child;
}

// The window's components, each found by its name once the window is made.
struct FormUi {
    explicit FormUi(const glim::TForm1& form);

    glim::TIntervalTimer* tmr1;
    glim::TFrameLabel* Label1;
    QSlider* TrackBar1;
    QMenu* pm1;
    QAction* Fonts1;
    QMenuBar* mm1;
    QMenu* File1;
    QAction* Open1;
    QMenu* Help1;
    QAction* About1;
    QAction* Donate1;
    QStatusBar* stat1;
    QLabel* stat1Panel;
    QAction* ConvertPictures1;
    QAction* Stop1;
    glim::TClickPanel* grp1;
    QLineEdit* Edit1;
    glim::TUpDown* ud1;
    QAction* ChangeQuality1;
    QAction* CancelConvert1;
    glim::TClickPanel* grp2;
    QLabel* Label2;
    QLineEdit* Edit2;
    QAction* Exit1;
    QAction* MyBlog1;
    QScrollArea* scroll; // the window's central widget, which has no stored name
};

// The quality the window converts with, found as a user finds it: Convert
// Pictures of one picture (in a folder of its own) whose text differs at
// every quality, against the text each quality makes of it. 0 when it is
// none of them. The run shows its caption and status and stops the player,
// as any run does.
int ConversionQuality(const FormUi& ui, ScriptedDialogs& dialogs);

// A shown main window with scripted dialogs, and its components.
class FormTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogs dialogs;
    std::unique_ptr<glim::TForm1> form;
    std::optional<FormUi> ui;
};

} // namespace glimtest

// Helpers for the widget tests: one QApplication for the whole program
// (headless unless a display is asked for), dialogs answered from a script,
// waiting on the event loop, and a right click delivered the way the window
// system delivers it.
#pragma once

#include "app/IDialogProvider.h"
#include "app/TForm1.h"
#include "app/TOpenDialog.h"

#include <QApplication>
#include <QPoint>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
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

class ScriptedDialogs : public glim::IDialogProvider {
public:
    std::deque<std::optional<QString>> openAnswers; // unscripted: cancel
    std::deque<std::optional<QFont>> fontAnswers;
    bool throwInOpen = false;
    bool throwInFont = false;
    std::vector<glim::TOpenDialog> openDialogs; // each as it was given
    std::vector<QFont> fontsGiven;

    std::optional<QString> GetOpenFileName(QWidget*, const glim::TOpenDialog& dialog) override;
    std::optional<QFont> GetFont(QWidget*, const QFont& initial) override;
};

// A shown main window with scripted dialogs.
class FormTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogs dialogs;
    std::unique_ptr<glim::TForm1> form;
};

} // namespace glimtest

#include "AppTestSupport.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWindow>

namespace glimtest {

QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

void Pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

namespace {

void Click(QWidget* w, QPoint pos, Qt::MouseButton button)
{
    QWidget* top = w->window();
    const QPointF local(w->mapTo(top, pos));
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QGuiApplication::sendEvent(top->windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(top->windowHandle(), &release);
}

} // namespace

void RightClick(QWidget* top, QPoint pos)
{
    Click(top, pos, Qt::RightButton);
}

void LeftClick(QWidget* w, QPoint pos)
{
    Click(w, pos, Qt::LeftButton);
}

namespace {

// The next scripted answer; an unscripted dialog is cancelled.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& answers)
{
    if (answers.empty() || !answers.front()) {
        if (!answers.empty())
            answers.pop_front();
        return std::nullopt;
    }
    const T value = *answers.front();
    answers.pop_front();
    return value;
}

} // namespace

std::optional<QString> ScriptedDialogs::GetOpenFileName(QWidget*, const glim::TOpenDialog& dialog)
{
    openDialogs.push_back(dialog);
    if (throwInOpen)
        throw std::runtime_error("open dialog failed");
    return Next(openAnswers);
}

std::optional<QFont> ScriptedDialogs::GetFont(QWidget*, const QFont& initial)
{
    fontsGiven.push_back(initial);
    if (throwInFont)
        throw std::runtime_error("font dialog failed");
    return Next(fontAnswers);
}

void FormTest::SetUp()
{
    TestApp();
    form = std::make_unique<glim::TForm1>(dialogs);
    form->show();
    ASSERT_TRUE(WaitUntil([&] { return form->isVisible() && form->windowHandle()->isExposed(); }));
}

void FormTest::TearDown()
{
    form.reset();
    QCoreApplication::processEvents();
}

} // namespace glimtest

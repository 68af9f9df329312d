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

void RightClick(QWidget* top, QPoint pos)
{
    QWindow* window = top->windowHandle();
    const QPointF local(pos);
    const QPointF global(top->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &release);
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

std::optional<QString> ScriptedDialogs::GetOpenFileName(QWidget*, const glim::TOpenRequest& request)
{
    openRequests.push_back(request);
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

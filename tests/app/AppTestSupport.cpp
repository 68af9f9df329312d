/*
 * Provides the shared environment of the widget tests. One QApplication is created on first use,
 * offscreen unless a platform is set. Mouse and drag events are sent through the top window's
 * handle, and dialogs answer from queues. ConversionQuality probes the window's quality by
 * converting a test picture. FormTest creates the application before the form and waits until the
 * window is exposed; its TearDown drops the component pointers before the form that owns them.
 */
#include "AppTestSupport.h"

#include "batch/TQualitySetting.h"
#include "frames/FrameFile.h"
#include "support/BmpWriter.h"
#include "support/RunText.h"
#include "support/TempDir.h"

#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <QMouseEvent>
#include <QWindow>

#include <filesystem>

namespace glimtest {

QApplication& TestApp()
{
    // Static, since QApplication needs argc and argv to stay valid for its whole lifetime.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    // Made once and never deleted, so every test in the program shares it.
    static QApplication* app = [] {
        // The platform must be set before the application is constructed; a platform given in the
        // environment is kept.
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
    // Events run in slices of at most 5 ms so pred is checked often; the final call lets a
    // condition met at the timeout still count.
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
    // Positions are mapped to the top window because the events go to its window handle, which
    // routes them to the widget under the point.
    const QPointF local(w->mapTo(top, pos));
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QGuiApplication::sendEvent(top->windowHandle(), &press);
    // The release carries NoButton as the held buttons, since none is down after it.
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

DropOutcome DropOnForm(glim::TForm1& form, const QMimeData& data, Qt::DropActions actions)
{
    const auto* label = Child<glim::TFrameLabel>(form, "Label1");
    const QPoint over = label->mapTo(&form, label->rect().center());
    QDragEnterEvent enter(over, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(form.windowHandle(), &enter);
    QDragMoveEvent move(over, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(form.windowHandle(), &move);
    QDropEvent drop(QPointF(over), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(form.windowHandle(), &drop);
    // Acceptance is read after each event is sent, in the window system's order of enter, move,
    // drop.
    return {enter.isAccepted(), move.isAccepted(), drop.isAccepted(), drop.dropAction()};
}

DropOutcome DropFileOnForm(glim::TForm1& form, const std::string& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QFile::decodeName(path.c_str()))});
    // All three actions are offered, as a file manager's drag offers them.
    return DropOnForm(form, data, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

void PumpActions::At(int n, std::function<void()> action)
{
    static const QString kImagePrefix = QString::fromUtf8(glim::kImageCaptionPrefix);
    // Later calls only add or replace the action for n; the caption handler is connected once.
    actions_[n] = std::move(action);
    if (connected_)
        return;
    connected_ = true;
    QObject::connect(&form_, &QWidget::windowTitleChanged, &form_, [this](const QString& title) {
        // The picture number follows the prefix, and its action is queued so that it runs in that
        // picture's event pump rather than inside the caption change.
        if (!title.startsWith(kImagePrefix))
            return;
        const auto found = actions_.find(title.mid(kImagePrefix.size()).toInt());
        if (found != actions_.end())
            QMetaObject::invokeMethod(&form_, found->second, Qt::QueuedConnection);
    });
}

namespace {

// The next scripted answer; an unscripted dialog is cancelled.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& answers)
{
    // An empty queue and a nullopt entry both cancel; the nullopt entry is used up, so the next
    // dialog gets the answer after it.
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
    // The dialog is recorded before any throw, so a test can check what was asked even when
    // opening fails.
    openDialogs.push_back(dialog);
    if (throwInOpen)
        throw std::runtime_error("open dialog failed");
    return Next(openAnswers);
}

std::optional<glim::TDisplayFont> ScriptedDialogs::GetFont(QWidget*, const glim::TDisplayFont& initial)
{
    fontsGiven.push_back(initial);
    if (throwInFont)
        throw std::runtime_error("font dialog failed");
    return Next(fontAnswers);
}

FormUi::FormUi(const glim::TForm1& form)
    : tmr1(Child<glim::TIntervalTimer>(form, "tmr1")),
      Label1(Child<glim::TFrameLabel>(form, "Label1")),
      TrackBar1(Child<QSlider>(form, "TrackBar1")),
      pm1(Child<QMenu>(form, "pm1")),
      Fonts1(Child<QAction>(form, "Fonts1")),
      mm1(Child<QMenuBar>(form, "mm1")),
      File1(Child<QMenu>(form, "File1")),
      Open1(Child<QAction>(form, "Open1")),
      Help1(Child<QMenu>(form, "Help1")),
      About1(Child<QAction>(form, "About1")),
      Donate1(Child<QAction>(form, "Donate1")),
      stat1(Child<QStatusBar>(form, "stat1")),
      stat1Panel(Child<QLabel>(form, "stat1Panel")),
      ConvertPictures1(Child<QAction>(form, "ConvertPictures1")),
      Stop1(Child<QAction>(form, "Stop1")),
      grp1(Child<glim::TClickPanel>(form, "grp1")),
      Edit1(Child<QLineEdit>(form, "Edit1")),
      ud1(Child<glim::TUpDown>(form, "ud1")),
      ChangeQuality1(Child<QAction>(form, "ChangeQuality1")),
      CancelConvert1(Child<QAction>(form, "CancelConvert1")),
      grp2(Child<glim::TClickPanel>(form, "grp2")),
      Label2(Child<QLabel>(form, "Label2")),
      Edit2(Child<QLineEdit>(form, "Edit2")),
      Exit1(Child<QAction>(form, "Exit1")),
      MyBlog1(Child<QAction>(form, "MyBlog1")),
      scroll(qobject_cast<QScrollArea*>(form.centralWidget()))
{
    // Throwing here fails the test at setup when the form has no scroll area.
    if (scroll == nullptr)
        throw std::logic_error("the central widget is no scroll area");
}

int ConversionQuality(const FormUi& ui, ScriptedDialogs& dialogs)
{
    // As many columns as every quality divides into a different count, in
    // a diagonal ramp of greys.
    constexpr int kWidth = 60;
    constexpr int kHeight = 16;
    constexpr int kStepAcross = 4;
    constexpr int kStepDown = 8;
    constexpr int kLevels = 256;
    // Greys step 4 across and 8 down, wrapping at 256; the cell at x 59, y 15 gets (236 + 120) %
    // 256 = 100.
    std::vector<std::vector<Bgr>> rows(kHeight, std::vector<Bgr>(kWidth));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto level = static_cast<std::uint8_t>((x * kStepAcross + y * kStepDown) % kLevels);
            rows[y][x] = Bgr{level, level, level};
        }
    const TempDir dir;
    const std::string picture = dir.Write("probe.bmp", MakeBmp24(rows));
    // The scripted open answer is the picture that Convert Pictures converts.
    dialogs.openAnswers.push_back(QString::fromStdString(picture));
    ui.ConvertPictures1->trigger();
    // The first frame is written beside the picture; without it the run made nothing and the
    // result is 0.
    const std::filesystem::path frame = dir.Path() / glim::FrameFileName(1);
    if (!std::filesystem::exists(frame))
        return 0;
    const std::string text = TempDir::Read(frame);
    // The first quality whose own text of the picture equals the frame's text is the answer.
    for (int quality = glim::kMinQuality; quality <= glim::kMaxQuality; ++quality)
        if (text == RunTextOfBmp(picture, quality))
            return quality;
    return 0;
}

void FormTest::SetUp()
{
    TestApp();
    form = std::make_unique<glim::TForm1>(dialogs);
    ui.emplace(*form);
    form->show();
    // Stops the test if the window is not shown and exposed within the default wait.
    ASSERT_TRUE(WaitUntil([&] { return form->isVisible() && form->windowHandle()->isExposed(); }));
}

void FormTest::TearDown()
{
    // The pointers into the form go first, then the form; events are run after so any deferred
    // deletions finish.
    ui.reset();
    form.reset();
    QCoreApplication::processEvents();
}

} // namespace glimtest

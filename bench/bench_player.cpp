// Playback speed of the real window, headless: a sequence of 100 frames of
// 200 x 80 characters at a 1 ms interval for 5 s, against what bounds it on
// this machine, measured side by side in one run:
//   PlayWindow5s    the window playing: ticks/s, memory at 1 s and at the end
//   BareTimer5s     a 1 ms precise timer with an empty handler: the ceiling
//   WindowTick      one tick of the window as its timer delivers it, through
//                   the error guard (read, decode, measure, caption)
//   WindowTickAndPaint  the same, with the window repainted at once, at
//                   actual size, zoomed by Ctrl + plus to four times, and by
//                   Ctrl + minus to the fitted view
//   LabelTickAndRender  a tick and the display's visible part drawn, at the
//                   same three zooms
//   ReadFrameFile   the read alone: the floor of a tick
//   StockQLabel     a stock plain-text QLabel taking the same frame, for scale
#include "app/IDialogProvider.h"
#include "app/TForm1.h"
#include "app/TFrameLabel.h"
#include "app/TIntervalTimer.h"
#include "frames/FrameFile.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kFrames = 100;
constexpr int kColumns = 200;
constexpr int kRows = 80;
constexpr int kPlayMs = 5000;
constexpr int kSettleMs = 1000;
constexpr int kFastestInterval = 1;

// Frames that differ from each other: a diagonal wave over a ramp of blanks,
// ASCII and the code page 437 shades.
std::string MakeFrame(int n, int columns = kColumns, int rows = kRows)
{
    static const std::string ramp = " .:-=+*#%@\xB0\xB1\xB2\xDB";
    std::string text;
    text.reserve(static_cast<std::size_t>(rows * (columns + 2)));
    for (int row = 0; row < rows; ++row) {
        text += "\r\n";
        for (int col = 0; col < columns; ++col)
            text += ramp[static_cast<std::size_t>(row + col + n) % ramp.size()];
    }
    return text;
}

const glimtest::TempDir& Sequence()
{
    static const auto dir = [] {
        auto d = std::make_unique<glimtest::TempDir>();
        for (int n = 1; n <= kFrames; ++n)
            d->Write(std::to_string(n) + ".frm", MakeFrame(n));
        return d;
    }();
    return *dir;
}

// A converted clip's size: 213 columns by 98 lines.
constexpr int kClipColumns = 213;
constexpr int kClipRows = 98;
constexpr int kClipWindowWidth = 1280;
constexpr int kClipWindowHeight = 900;

const glimtest::TempDir& ClipSequence()
{
    static const auto dir = [] {
        auto d = std::make_unique<glimtest::TempDir>();
        for (int n = 1; n <= kFrames; ++n)
            d->Write(std::to_string(n) + ".frm", MakeFrame(n, kClipColumns, kClipRows));
        return d;
    }();
    return *dir;
}

long RssKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class OpenSequence : public glim::IDialogProvider {
public:
    explicit OpenSequence(const glimtest::TempDir& sequence = Sequence()) : sequence_(sequence) {}
    std::optional<QString> GetOpenFileName(QWidget*, const glim::TOpenDialog&) override
    {
        return QString::fromStdString(sequence_.File("1.frm"));
    }
    std::optional<glim::TDisplayFont> GetFont(QWidget*, const glim::TDisplayFont&) override { return std::nullopt; }

private:
    const glimtest::TempDir& sequence_;
};

// A component of the window, found by its object name as the tests find it.
template <class T>
T& Component(const glim::TForm1& form, const char* name)
{
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "the window has no component named %s\n", name);
        std::abort();
    }
    return *found;
}

// Shows the window and waits until it is on screen, so that it really paints.
void ShowAndOpen(glim::TForm1& form)
{
    form.show();
    while (!form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Component<QAction>(form, "Open1").trigger();
}

// The window's timer, stopped: ticks come from the benchmark's loop only.
glim::TIntervalTimer& StoppedTimer(const glim::TForm1& form)
{
    auto& tmr1 = Component<glim::TIntervalTimer>(form, "tmr1");
    tmr1.SetEnabled(false);
    return tmr1;
}

// The frame number the window's caption shows; 0 before the first frame.
int FrameInCaption(const glim::TForm1& form)
{
    static const QString kPrefix = QString::fromUtf8(glim::kFrameCaptionPrefix.data(),
                                                     static_cast<qsizetype>(glim::kFrameCaptionPrefix.size()));
    const QString title = form.windowTitle();
    return title.startsWith(kPrefix) ? title.mid(kPrefix.size()).toInt() : 0;
}

void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void PlayWindow5s(benchmark::State& state)
{
    for (auto _ : state) {
        OpenSequence dialogs;
        glim::TForm1 form(dialogs);
        ShowAndOpen(form);
        Component<QSlider>(form, "TrackBar1").setValue(kFastestInterval);
        long ticks = 0;
        QObject::connect(&Component<glim::TIntervalTimer>(form, "tmr1"), &glim::TIntervalTimer::Tick, [&] { ++ticks; });
        RunLoopFor(kSettleMs);
        const long rssSettled = RssKiB();
        const long ticksSettled = ticks;
        QElapsedTimer clock;
        clock.start();
        RunLoopFor(kPlayMs - kSettleMs);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.counters["ticks_per_s"] = static_cast<double>(ticks - ticksSettled) / seconds;
        state.counters["rss_at_1s_KiB"] = static_cast<double>(rssSettled);
        state.counters["rss_at_5s_KiB"] = static_cast<double>(RssKiB());
        state.counters["frame_shown"] = FrameInCaption(form);
    }
}

// Counts the paint events a widget receives.
struct PaintCount : QObject {
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    long n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        n += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A converted clip's sequence fitted in a large window, played with the
// timer at its fastest: ticks and paints a second, as a user sees them.
void PlayFitted5s(benchmark::State& state)
{
    for (auto _ : state) {
        OpenSequence dialogs(ClipSequence());
        glim::TForm1 form(dialogs);
        ShowAndOpen(form);
        form.resize(kClipWindowWidth, kClipWindowHeight);
        QCoreApplication::processEvents();
        QKeyEvent fit(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier);
        QApplication::sendEvent(&form, &fit);
        Component<QSlider>(form, "TrackBar1").setValue(kFastestInterval);
        auto& label = Component<glim::TFrameLabel>(form, "Label1");
        PaintCount paints(label);
        long ticks = 0;
        QObject::connect(&Component<glim::TIntervalTimer>(form, "tmr1"), &glim::TIntervalTimer::Tick, [&] { ++ticks; });
        RunLoopFor(kSettleMs);
        const long ticksSettled = ticks;
        const long paintsSettled = paints.n;
        QElapsedTimer clock;
        clock.start();
        RunLoopFor(kPlayMs - kSettleMs);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.counters["ticks_per_s"] = static_cast<double>(ticks - ticksSettled) / seconds;
        state.counters["paints_per_s"] = static_cast<double>(paints.n - paintsSettled) / seconds;
        state.counters["label_width"] = label.width();
        state.counters["label_height"] = label.height();
    }
}

void BareTimer5s(benchmark::State& state)
{
    for (auto _ : state) {
        glim::TIntervalTimer timer;
        long ticks = 0;
        QObject::connect(&timer, &glim::TIntervalTimer::Tick, [&] { ++ticks; });
        timer.SetInterval(kFastestInterval);
        timer.SetEnabled(true);
        RunLoopFor(kSettleMs);
        const long ticksSettled = ticks;
        QElapsedTimer clock;
        clock.start();
        RunLoopFor(kPlayMs - kSettleMs);
        state.counters["ticks_per_s"] = static_cast<double>(ticks - ticksSettled) / (static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}

void WindowTick(benchmark::State& state)
{
    OpenSequence dialogs;
    glim::TForm1 form(dialogs);
    ShowAndOpen(form);
    glim::TIntervalTimer& tmr1 = StoppedTimer(form);
    for (auto _ : state)
        emit tmr1.Tick();
    QCoreApplication::processEvents();
}


// Presses Ctrl + key presses times, as the user zooms.
void ZoomKeys(glim::TForm1& form, int key, int presses)
{
    for (int i = 0; i < presses; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(&form, &press);
    }
    QCoreApplication::processEvents();
}

// The window with the sequence open, its timer stopped and its display
// zoomed by presses of Ctrl + key.
struct ZoomedWindow {
    ZoomedWindow(int zoomKey, int presses) : form(dialogs), tmr1(StoppedTimer((ShowAndOpen(form), form)))
    {
        ZoomKeys(form, zoomKey, presses);
    }
    glim::TFrameLabel& Label() const { return Component<glim::TFrameLabel>(form, "Label1"); }

    OpenSequence dialogs;
    glim::TForm1 form;
    glim::TIntervalTimer& tmr1;
};

void WindowTickAndPaint(benchmark::State& state, int zoomKey, int presses)
{
    ZoomedWindow w(zoomKey, presses);
    PaintCount paints(w.Label());
    for (auto _ : state) {
        emit w.tmr1.Tick();
        w.form.repaint(); // the whole window, drawn now rather than at the next idle moment
    }
    state.counters["label_width"] = w.Label().width();
    state.counters["paints"] = static_cast<double>(paints.n);
}

// A tick, then the display's visible part drawn into an image the size of
// the window, as a screen update draws it. (form.repaint() above lets Qt skip
// the display when its backing store holds it already: see the paints counter.)
void LabelTickAndRender(benchmark::State& state, int zoomKey, int presses)
{
    ZoomedWindow w(zoomKey, presses);
    glim::TFrameLabel& label = w.Label();
    PaintCount paints(label);
    QImage screen(w.form.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        emit w.tmr1.Tick();
        label.render(&screen, QPoint(), QRegion(label.visibleRegion().boundingRect()));
    }
    state.counters["label_width"] = label.width();
    state.counters["paints"] = static_cast<double>(paints.n);
}

void ReadFrameFile(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        n = n % kFrames + 1;
        benchmark::DoNotOptimize(glim::ReadFrameFile(Sequence().File(std::to_string(n) + ".frm")));
    }
}

void StockQLabel(benchmark::State& state)
{
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setFont(QFont("DejaVu Sans Mono"));
    int n = 0;
    for (auto _ : state) {
        n = n % kFrames + 1;
        const std::string text = glim::ReadFrameFile(Sequence().File(std::to_string(n) + ".frm"));
        label.setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        label.adjustSize();
    }
}

BENCHMARK(PlayWindow5s)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayFitted5s)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTimer5s)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WindowTickAndPaint, actual, Qt::Key_0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WindowTickAndPaint, 4x, Qt::Key_Plus, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WindowTickAndPaint, fit, Qt::Key_Minus, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LabelTickAndRender, actual, Qt::Key_0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LabelTickAndRender, 4x, Qt::Key_Plus, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LabelTickAndRender, fit, Qt::Key_Minus, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadFrameFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(StockQLabel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

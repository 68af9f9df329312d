#include "app/TForm1.h"

#include "app/Application.h"
#include "app/BuildSettings.h"
#include "app/ChosenFrame.h"
#include "app/DropUse.h"
#include "app/ErrorGuard.h"
#include "app/ExecutableFolder.h"
#include "app/FontSpec.h"
#include "app/TClickPanel.h"
#include "app/TFrameDropTarget.h"
#include "app/TFrameLabel.h"
#include "app/TIntervalTimer.h"
#include "app/TScrollClient.h"
#include "app/TUpDown.h"
#include "app/TZoomControl.h"
#include "base/Errors.h"
#include "frames/FrameFile.h"
#include "playback/FrameSequence.h"
#include "playback/IntervalLimits.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>

namespace glim {
namespace {

const char* const kStartLabel = "...";
const char* const kFrameFilter = "Frame File (*.frm)";

// The display font: no "Terminal" here, so the best built-in code page 437
// face installed (the 5 x 8 fixed face, else the 8 x 8 VGA one), and where
// none is, a small fixed-pitch face of about 7 pixels character height that
// covers code page 437's glyphs.
const TFontSpec kDisplayFont{"DejaVu Sans Mono", 8};

const QRect kTrackBarRect(8, 8, 345, 33);
constexpr int kTrackBarTickEvery = 10;
constexpr int kTrackBarStep = 1;
constexpr int kTrackBarPage = 2;
const QPoint kLabelPos(8, 48);

// The window font: the desktop's own face at the size the layout assumes.
constexpr int kWindowFontPoints = 8;

const char* const kPanelHint = "Click to Close";
const QRect kPanelRect(8, 64, 345, 73);
const char* const kQualityCaption = "Quality :";
const QRect kEdit1Rect(8, 32, 73, 21);
const char* const kEdit1Hint = "1 = Best";
const QRect kUd1Rect(81, 32, 16, 21); // against Edit1's right edge
const char* const kDonateCaption = "Donate :";
const char* const kLabel2Caption = "My Bitcoin Address ";
const QRect kLabel2Rect(112, 16, 93, 13);
const QRect kEdit2Rect(56, 40, 225, 21);
const QColor kDonationColor(Qt::red);

const char* const kDonationStatusPrefix = "Bitcoin Address : ";

QFont WindowFont()
{
    QFont font = QApplication::font();
    font.setPointSize(kWindowFontPoints);
    return font;
}

// The frame and picture lists show it while they read a folder.
void ShowBusyPointer(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::string AboutText()
{
    return std::string(kApplicationTitle) + " " + ProgramVersion + " by Orvellin";
}

} // namespace

TForm1::TForm1(IDialogProvider& dialogs, QWidget* parent)
    : QMainWindow(parent),
      dlgOpen1(QString::fromLatin1(kFrameFilter)),
      fllst1(std::string(kFrameMask)),
      fllst2(std::string(kPictureMask)),
      scale_(TLayoutScale::Of(WindowFont())),
      player_(services_, fllst1),
      quality_(services_),
      batch_(services_, quality_, AsciiArt1, fllst2),
      dropConversion_(batch_, services_,
                      [this](const std::string& firstFrame, std::optional<int> interval) {
                          player_.OpenPath(ChosenFramePath(firstFrame));
                          ShowWholeFrame();
                          // At the source's speed, set as a user would set it, so
                          // the slider and the timer agree.
                          if (interval)
                              TrackBar1->setValue(*interval);
                      }),
      sliderOuterWidth_(scale_(kFormWidth))
{
    SetErrorHook([this](QObject* sender, std::exception_ptr error) {
        ApplicationEvents1Exception(sender, std::move(error));
    });
    setFont(WindowFont());
    InitResources();
    setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    setWindowTitle(QString::fromLatin1(kFormCaption));
    // Shown when minimised and by task bars that label windows by icon name.
    setWindowIconText(QString::fromLatin1(kApplicationTitle));
    resize(scale_(QSize(kFormWidth, kFormHeight)));
    CreateComponents();
    services_.Attach({.window = this,
                      .dialogs = &dialogs,
                      .tmr1 = tmr1,
                      .Label1 = Label1,
                      .TrackBar1 = TrackBar1,
                      .stat1Panel = stat1Panel,
                      .dlgOpen1 = &dlgOpen1,
                      .dlgOpenPic1 = &dlgOpenPic1,
                      .dlgFont1 = &dlgFont1});
    CreateActions();
    CreateMenus();
    new TFrameDropTarget(*this, [this](const std::string& path) { FileDropped(path); });
    RunGuarded(this, [this] { FormCreate(); });
}

TForm1::~TForm1()
{
    SetErrorHook({});
}

void TForm1::CreateComponents()
{
    tmr1 = new TIntervalTimer(this);
    tmr1->setObjectName("tmr1");
    ConnectGuarded(tmr1, &TIntervalTimer::Tick, player_, &TFramePlayer::tmr1Timer);
    CreateScrollClient();
    CreateFrameLabel();
    CreateTrackBar();
    client_->Track(Label1);
    client_->Track(TrackBar1);
    new TZoomControl(*this, *qobject_cast<QScrollArea*>(centralWidget()), *Label1);
    CreateQualityPanel();
    CreateDonationPanel(); // after the quality panel, so it lies in front
    CreateStatusBar();
    fllst1.SetBusyHook(ShowBusyPointer);
    fllst2.SetBusyHook(ShowBusyPointer);
}

void TForm1::CreateScrollClient()
{
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setBackgroundRole(QPalette::Window);
    // The slider is the window's first and only keyboard stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    client_ = new TScrollClient;
    scroll->setWidget(client_);
    setCentralWidget(scroll);
}

void TForm1::CreateFrameLabel()
{
    Label1 = new TFrameLabel(client_);
    Label1->setObjectName("Label1");
    Label1->move(scale_(kLabelPos));
    TFontSpec displayFont = kDisplayFont;
    displayFont.PixelSize = scale_(displayFont.PixelSize);
    ApplyFontSpec(*Label1, DefaultFaceSpec().value_or(displayFont));
    Label1->SetText(kStartLabel);
}

void TForm1::CreateTrackBar()
{
    TrackBar1 = new QSlider(Qt::Horizontal, client_);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setGeometry(scale_(kTrackBarRect));
    TrackBar1->setRange(kMinInterval, kMaxInterval);
    TrackBar1->setValue(kDefaultInterval);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(kTrackBarTickEvery);
    TrackBar1->setSingleStep(kTrackBarStep);
    TrackBar1->setPageStep(kTrackBarPage);
    // Connected after the start position is set: the hint stays empty until
    // the user first moves the slider.
    ConnectGuarded(TrackBar1, &QSlider::valueChanged, player_, &TFramePlayer::TrackBar1Change);
}

void TForm1::CreateStatusBar()
{
    stat1 = statusBar();
    stat1->setObjectName("stat1");
    stat1Panel = new QLabel(stat1);
    stat1Panel->setObjectName("stat1Panel");
    stat1Panel->setTextFormat(Qt::PlainText);
    stat1->addWidget(stat1Panel, 1); // the last panel reaches to the bar's end
}

TClickPanel* TForm1::CreatePanel(const char* name, const char* caption, void (TForm1::*onClick)())
{
    auto* panel = new TClickPanel(QString::fromLatin1(caption), client_);
    panel->setObjectName(name);
    panel->setGeometry(scale_(kPanelRect));
    // Its controls without a hint of their own show this one.
    panel->setToolTip(QString::fromLatin1(kPanelHint));
    // Opaque, so a panel covers what lies behind it (the frame display, or
    // the quality panel behind the donation panel).
    panel->setAutoFillBackground(true);
    panel->hide();
    ConnectGuarded(panel, &TClickPanel::Click, *this, onClick);
    client_->Track(panel);
    return panel;
}

void TForm1::CreateQualityPanel()
{
    grp1 = CreatePanel("grp1", kQualityCaption, &TForm1::grp1Click);
    Edit1 = new QLineEdit(grp1);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(scale_(kEdit1Rect));
    Edit1->setToolTip(QString::fromLatin1(kEdit1Hint));

    ud1 = new TUpDown(grp1);
    ud1->setObjectName("ud1");
    ud1->setGeometry(scale_(kUd1Rect));
    ud1->SetRange(kMinQuality, kMaxQuality);
    ud1->SetPosition(kDefaultQuality);
    ud1->SetAssociate(Edit1);
    ud1->SetChangingHandler([this](bool& allowChange, int16_t proposed, TUpDownDirection direction) {
        RunGuarded(ud1, [&] { quality_.ud1ChangingEx(allowChange, proposed, direction); });
    });
}

void TForm1::CreateDonationPanel()
{
    grp2 = CreatePanel("grp2", kDonateCaption, &TForm1::grp2Click);
    Label2 = new QLabel(QString::fromLatin1(kLabel2Caption), grp2);
    Label2->setObjectName("Label2");
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(scale_(kLabel2Rect));
    Label2->adjustSize(); // its caption whole, whatever the face

    Edit2 = new QLineEdit(QString::fromUtf8(DonationAddress), grp2);
    Edit2->setObjectName("Edit2");
    Edit2->setGeometry(scale_(kEdit2Rect));
    Edit2->setCursorPosition(0); // a long address shows from its start
    QPalette red = Edit2->palette();
    red.setColor(QPalette::Text, kDonationColor);
    Edit2->setPalette(red);
}

template <class Sender, class Signal, class Target>
void TForm1::ConnectGuarded(Sender* sender, Signal signal, Target& target, void (Target::*operation)())
{
    connect(sender, signal, this, [sender, &target, operation] { RunGuarded(sender, [&] { (target.*operation)(); }); });
}

template <class Target>
QAction* TForm1::CreateAction(const char* name, const QString& caption, Target& target, void (Target::*operation)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    ConnectGuarded(action, &QAction::triggered, target, operation);
    return action;
}

void TForm1::CreateActions()
{
    Open1 = CreateAction("Open1", tr("&Open Frame"), player_, &TFramePlayer::Open1Click);
    ConvertPictures1 = CreateAction("ConvertPictures1", tr("&Convert Pictures"), *this, &TForm1::ConvertPictures1Click);
    CancelConvert1 =
        CreateAction("CancelConvert1", tr("C&ancel Convert"), batch_, &TBatchConverter::CancelConvert1Click);
    ChangeQuality1 = CreateAction("ChangeQuality1", tr("C&hange Quality"), *this, &TForm1::ChangeQuality1Click);
    Exit1 = CreateAction("Exit1", tr("&Exit"), *this, &TForm1::Exit1Click);
    About1 = CreateAction("About1", tr("&About"), *this, &TForm1::About1Click);
    MyBlog1 = CreateAction("MyBlog1", tr("&My Blog"), *this, &TForm1::MyBlog1Click);
    Donate1 = CreateAction("Donate1", tr("Ma&ke a Donation"), *this, &TForm1::Donate1Click);
    Fonts1 = CreateAction("Fonts1", tr("&Fonts"), player_, &TFramePlayer::Fonts1Click);
    Stop1 = CreateAction("Stop1", tr("&Start / Stop"), player_, &TFramePlayer::Stop1Click);
}

void TForm1::CreateMenus()
{
    mm1 = menuBar();
    mm1->setObjectName("mm1");
    File1 = mm1->addMenu(tr("&File"));
    File1->setObjectName("File1");
    File1->addAction(Open1);
    N2 = File1->addSeparator();
    N2->setObjectName("N2");
    File1->addAction(ConvertPictures1);
    File1->addAction(CancelConvert1);
    File1->addAction(ChangeQuality1);
    N4 = File1->addSeparator();
    N4->setObjectName("N4");
    File1->addAction(Exit1);

    Help1 = mm1->addMenu(tr("&Help"));
    Help1->setObjectName("Help1");
    Help1->addAction(About1);
    Help1->addAction(MyBlog1);
    N1 = Help1->addSeparator();
    N1->setObjectName("N1");
    Help1->addAction(Donate1);

    pm1 = new QMenu(this);
    pm1->setObjectName("pm1");
    pm1->addAction(Fonts1);
    N3 = pm1->addSeparator();
    N3->setObjectName("N3");
    pm1->addAction(Stop1);
    Label1->SetPopupMenu(pm1);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        PlaceOnScreen();
        frameFitPending_ = frameGeometry().size() == geometry().size();
    }
}

bool TForm1::event(QEvent* event)
{
    const bool result = QMainWindow::event(event);
    const auto type = event->type();
    const bool frameJustKnown = frameFitPending_ && frameGeometry().size() != geometry().size();
    // Not before the window is placed, nor while its frame first shows: it is
    // placed again right after.
    if (type == QEvent::Resize && placed_ && !frameJustKnown)
        FollowOuterWidth();
    if (frameJustKnown && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)) {
        frameFitPending_ = false;
        PlaceOnScreen();
    }
    return result;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A conversion may be writing its frames: the window stays until the
    // run has returned, then closes (EndRun).
    if (ConversionRunning()) {
        quitNoted_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::RunConversion(const std::function<void()>& conversion)
{
    ++runDepth_;
    struct RunEnd {
        TForm1& form;
        ~RunEnd() { form.EndRun(); }
    } runEnd{*this};
    conversion();
}

void TForm1::EndRun() noexcept
{
    --runDepth_;
    if (runDepth_ == 0 && quitNoted_)
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TForm1::PlaceOnScreen()
{
    // The outer size includes the system's frame where there is one.
    const QSize outer = scale_(QSize(kFormWidth, kFormHeight));
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    resize(outer - frameExtra);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void TForm1::FollowOuterWidth()
{
    // A stopped player would otherwise keep a slider wider than a narrowed
    // window, which scrolls the window once the slider takes the focus.
    const int outer = frameGeometry().width();
    if (outer == sliderOuterWidth_)
        return;
    sliderOuterWidth_ = outer;
    RunGuarded(this, [this] { player_.FitTrackBar(); });
}

// --- handlers ---------------------------------------------------------------

void TForm1::FormCreate()
{
    const QString programFolder = QFile::decodeName(ExecutableFolder().c_str());
    dlgOpen1.InitialDir = programFolder;
    dlgOpenPic1.InitialDir = programFolder;
}

void TForm1::About1Click()
{
    services_.SetStatusText(AboutText());
}

void TForm1::Donate1Click()
{
    services_.SetStatusText(kDonationStatusPrefix + std::string(DonationAddress));
    grp2->show();
}

void TForm1::ConvertPictures1Click()
{
    RunConversion([this] { batch_.ConvertPictures1Click(); });
}

void TForm1::ChangeQuality1Click()
{
    grp1->show();
}

void TForm1::grp1Click()
{
    grp1->hide();
}

void TForm1::grp2Click()
{
    grp2->hide();
}

void TForm1::MyBlog1Click()
{
    // The desktop's handler for web addresses; when there is none, nothing
    // visible happens.
    static_cast<void>(QDesktopServices::openUrl(QUrl(QString::fromUtf8(BlogAddress))));
}

void TForm1::Exit1Click()
{
    // As the close button: during a conversion only noted (closeEvent).
    close();
}

void TForm1::QuitRequest()
{
    if (ConversionRunning())
        batch_.CancelConvert1Click();
    Exit1Click();
}

void TForm1::OpenFramePath(const std::string& path)
{
    RunGuarded(this, [&] {
        player_.OpenPath(ChosenFramePath(path));
        ShowWholeFrame();
    });
}

void TForm1::ShowWholeFrame()
{
    auto* scroll = qobject_cast<QScrollArea*>(centralWidget());
    const QScreen* shownOn = screen();
    if (scroll == nullptr || shownOn == nullptr || Label1->Zoom() != ZoomLevel::Actual())
        return;
    // The first frame, which the first tick will show, with the margins the
    // fitted view keeps: the label's left margin on its right and below it.
    std::string first;
    try {
        first = ReadFrameFile(FrameFilePath(player_.Sequence().Folder(), 1));
    } catch (const Exception&) {
        return; // the tick meets it as the player does
    }
    const QPoint at = Label1->pos();
    const QSize wanted = Label1->SizeOf(first) + QSize(2 * at.x(), at.y() + at.x());
    const QSize missing = (wanted - scroll->maximumViewportSize()).expandedTo(QSize(0, 0));
    if (missing.isEmpty())
        return;
    const QRect room = shownOn->availableGeometry();
    const QSize outer = frameGeometry().size() + missing;
    if (outer.width() > room.width() || outer.height() > room.height()) {
        Label1->SetZoom(ZoomLevel::Fit());
        return;
    }
    // Grown about its centre, as it was placed on the screen, and moved
    // back onto the screen where that passes an edge.
    const QPoint centre = frameGeometry().center();
    resize(size() + missing);
    QRect placed(QPoint(), outer);
    placed.moveCenter(centre);
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() + 1 - outer.width()));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() + 1 - outer.height()));
    move(placed.topLeft());
}

void TForm1::FileDropped(const std::string& path)
{
    if (DropUseOf(path) == DropUse::OpenSequence) {
        OpenFramePath(path);
        return;
    }
    RunGuarded(this, [&] { RunConversion([&] { dropConversion_.Convert(path); }); });
}

void TForm1::ApplicationEvents1Exception(QObject*, std::exception_ptr) noexcept
{
    // Deliberately nothing: no message, no status text, no log.
}

} // namespace glim

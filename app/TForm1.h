// Form1: the main window. It owns the player, the batch conversion, the
// quality setting and every component. Each event reaches its handler through one
// error guard: the player's, the batch run's and the quality setting's own
// handlers are connected straight to their events, the form's handlers below
// are those that act on the window itself. Actions are made and connected in
// CreateActions and placed in CreateMenus.
#pragma once

#include "app/IDialogProvider.h"
#include "app/TDropConversion.h"
#include "app/TFontDialog.h"
#include "app/TLayoutScale.h"
#include "app/TOpenDialog.h"
#include "app/TOpenPictureDialog.h"
#include "app/TWindowServices.h"
#include "batch/TBatchConverter.h"
#include "batch/TQualitySetting.h"
#include "converter/TAsciiArt.h"
#include "frames/TFileList.h"
#include "player/TFramePlayer.h"

#include <QMainWindow>

#include <exception>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSlider;
class QStatusBar;

namespace glim {

class TClickPanel;
class TFrameLabel;
class TIntervalTimer;
class TScrollClient;
class TUpDown;

inline constexpr const char* kFormCaption = "Zarnop : Glimtrace";
inline constexpr int kFormWidth = 374;  // outer size, frame included
inline constexpr int kFormHeight = 230;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(IDialogProvider& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // A quit asked from outside the window (SIGTERM, SIGHUP; main connects
    // QuitSignals here): a conversion stops at its next pump, as by Cancel
    // Convert, and the window closes as by Exit, once the run has returned.
    void QuitRequest();
    // Open Frame with path already chosen: a frame file or a sequence folder,
    // dropped on the window or named when the program starts. A path that
    // cannot be opened fails as Open Frame does, silently. The whole frame
    // shows first (ShowWholeFrame).
    void OpenFramePath(const std::string& path);
    // A local file dropped on the window: a frame file or a folder opens
    // (OpenFramePath); any other file is converted beside itself and played
    // (TDropConversion), as one more conversion run.
    void FileDropped(const std::string& path);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Event handlers of the window itself. They may throw; events reach them
    // through ConnectGuarded.
    void FormCreate();
    void About1Click();
    void Donate1Click();
    void ConvertPictures1Click();
    void grp1Click();
    void ChangeQuality1Click();
    void grp2Click();
    void Exit1Click();
    void MyBlog1Click();
    // Every error that escapes a handler ends here, and is discarded.
    void ApplicationEvents1Exception(QObject* sender, std::exception_ptr error) noexcept;

    // From each signal of sender on, runs operation of target under the
    // error guard, as the event of sender.
    template <class Sender, class Signal, class Target>
    void ConnectGuarded(Sender* sender, Signal signal, Target& target, void (Target::*operation)());
    // A named action whose trigger runs operation of target under the guard.
    template <class Target>
    QAction* CreateAction(const char* name, const QString& caption, Target& target, void (Target::*operation)());

    void CreateComponents();
    void CreateScrollClient();
    void CreateFrameLabel();
    void CreateTrackBar();
    void CreateStatusBar();
    void CreateQualityPanel();
    void CreateDonationPanel();
    TClickPanel* CreatePanel(const char* name, const char* caption, void (TForm1::*onClick)());
    void CreateActions();
    void CreateMenus();
    void PlaceOnScreen();
    // A sequence opened from outside (a start-up path, a drop) shows its
    // whole frame first: a frame larger than the window at actual size
    // grows the window to show it all where the screen's free area holds
    // that, and is fitted into the window otherwise. Open Frame keeps the
    // window and the zoom as they are.
    void ShowWholeFrame();
    // A resize: the slider follows a new outer width, as a tick would size it.
    void FollowOuterWidth();
    // Runs one conversion, counted in runDepth_ while it runs.
    void RunConversion(const std::function<void()>& conversion);
    // Ends one conversion; the outermost one carries out a noted quit.
    void EndRun() noexcept;
    // True while a conversion runs (its handler has not returned yet).
    bool ConversionRunning() const noexcept { return runDepth_ > 0; }

    // Components, named as the window's stored layout names them; each
    // QObject among them carries its name as its object name.
    TIntervalTimer* tmr1 = nullptr;
    TFrameLabel* Label1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    TFontDialog dlgFont1;
    QMenu* pm1 = nullptr;
    QAction* Fonts1 = nullptr;
    TOpenDialog dlgOpen1;
    QMenuBar* mm1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    TFileList fllst1;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Donate1 = nullptr;
    QStatusBar* stat1 = nullptr;
    QLabel* stat1Panel = nullptr; // the status bar's one panel
    QAction* N2 = nullptr;
    QAction* ConvertPictures1 = nullptr;
    TAsciiArt AsciiArt1;
    TOpenPictureDialog dlgOpenPic1;
    TFileList fllst2;
    QAction* N3 = nullptr;
    QAction* Stop1 = nullptr;
    TClickPanel* grp1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    TUpDown* ud1 = nullptr;
    QAction* ChangeQuality1 = nullptr;
    QAction* CancelConvert1 = nullptr;
    TClickPanel* grp2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QAction* N4 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* MyBlog1 = nullptr;

    TLayoutScale scale_;
    TWindowServices services_; // what player_, batch_ and quality_ ask of the window
    TFramePlayer player_;
    TQualitySetting quality_; // before batch_, which converts with it
    TBatchConverter batch_;
    TDropConversion dropConversion_;
    int runDepth_ = 0; // conversions running, a nested one counted too
    // Exit or a close arrived during a conversion; the window closes when
    // the outermost conversion has returned.
    bool quitNoted_ = false;
    TScrollClient* client_ = nullptr;
    bool placed_ = false;
    // A window manager reports its frame only after the window is shown;
    // the outer size is fitted again once the frame is known.
    bool frameFitPending_ = false;
    // The outer width the slider was last fitted to; it starts at the laid-out
    // width, so the slider keeps its laid-out size until the width changes.
    int sliderOuterWidth_ = 0;
};

} // namespace glim

// Form1: the main window. It owns the shared state, the player and every
// component; each event reaches its handler through one error guard. Later
// commands (conversion, quality, Help) add their actions in CreateActions and
// place them in CreateMenus.
#pragma once

#include "app/IDialogProvider.h"
#include "app/TFontDialog.h"
#include "app/TOpenDialog.h"
#include "frames/TFileList.h"
#include "player/IPlayerWindow.h"
#include "player/SharedState.h"
#include "player/TFramePlayer.h"

#include <QMainWindow>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSlider;
class QStatusBar;

namespace glim {

class TFrameLabel;
class TIntervalTimer;
class TScrollClient;

inline constexpr const char* kFormCaption = "Zarnop : Glimtrace";
inline constexpr int kFormWidth = 374;  // outer size, frame included
inline constexpr int kFormHeight = 230;

class TForm1 : public QMainWindow, public IPlayerWindow {
    Q_OBJECT
public:
    explicit TForm1(IDialogProvider& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // Components, named as the window's stored layout names them.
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
    QStatusBar* stat1 = nullptr;
    QLabel* stat1Panel = nullptr; // the status bar's one panel
    QAction* N3 = nullptr;
    QAction* Stop1 = nullptr;

    // The state playback and conversion share for the program's life.
    SharedState State;

    // Event handlers. They may throw; events reach them through Dispatch.
    void tmr1Timer();
    void FormCreate();
    void TrackBar1Change();
    void Fonts1Click();
    void Open1Click();
    void Stop1Click();
    // Every error that escapes a handler ends here, and is discarded.
    void ApplicationEvents1Exception(QObject* sender, std::exception_ptr error) noexcept;

    // Window services of the player.
    void SetLabelText(const std::string& frameText) override;
    TFontSpec LabelFont() const override;
    void SetLabelFont(const TFontSpec& font) override;
    void SetCaption(const std::string& caption) override;
    int OuterWidth() const override;
    int TrackBarPosition() const override;
    void SetTrackBarWidth(int width) override;
    void SetTrackBarHint(const std::string& hint) override;
    bool TimerEnabled() const override;
    void SetTimerEnabled(bool enabled) override;
    void SetTimerInterval(int milliseconds) override;
    std::optional<std::string> ExecuteOpenDialog() override;
    std::optional<TFontSpec> ExecuteFontDialog(const TFontSpec& initial) override;
    void ListFrameFolder(const std::string& folder) override;
    int32_t FrameListCount() const override;
    std::string ReadFrame(const std::string& path) override;

    QScrollArea* ScrollArea() const noexcept { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    using Handler = void (TForm1::*)();
    // Runs handler under the error guard, as the event of sender.
    void Dispatch(QObject* sender, Handler handler) noexcept;
    QAction* CreateAction(const char* name, const QString& caption, Handler handler);

    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void PlaceOnScreen();

    IDialogProvider& dialogs_;
    TFramePlayer player_;
    QScrollArea* scroll_ = nullptr;
    TScrollClient* client_ = nullptr;
    bool placed_ = false;
    // A window manager reports its frame only after the window is shown;
    // the outer size is fitted again once the frame is known.
    bool frameFitPending_ = false;
};

} // namespace glim

// The display's zoom from the keyboard and the mouse wheel, without menu
// entries: Ctrl + plus (or =) and Ctrl + minus step it, Ctrl + 0 is actual
// size, and Ctrl + wheel over the display steps it too, around the pointer. It also tells the
// label how much room the fitted view has, as the window's size changes.
#pragma once

#include <QObject>
#include <QPointF>

class QScrollArea;
class QWheelEvent;
class QWidget;

namespace glim {

class TFrameLabel;

class TZoomControl : public QObject {
    Q_OBJECT
public:
    // Parented to window; shortcuts act wherever the focus is in it.
    TZoomControl(QWidget& window, QScrollArea& scroll, TFrameLabel& label);

    void ZoomIn();
    void ZoomOut();
    void ActualSize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddShortcut(QWidget& window, int key, void (TZoomControl::*step)());
    void Wheel(QWheelEvent& event);
    // Scrolls so that inFrame, a point of the frame at its new zoom, shows
    // at inView, a point of the view.
    void KeepUnderPointer(QPointF inFrame, QPointF inView);
    void UpdateFitArea();

    QScrollArea& scroll_;
    TFrameLabel& label_;
    int wheelDelta_ = 0; // what fine-grained wheels have turned short of a step
};

} // namespace glim

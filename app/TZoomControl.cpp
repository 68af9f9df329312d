#include "app/TZoomControl.h"

#include "app/ErrorGuard.h"
#include "app/TFrameLabel.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <cmath>

namespace glim {
namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kWheelStep = 120;

} // namespace

TZoomControl::TZoomControl(QWidget& window, QScrollArea& scroll, TFrameLabel& label)
    : QObject(&window), scroll_(scroll), label_(label)
{
    AddShortcut(window, Qt::Key_Plus, &TZoomControl::ZoomIn);
    AddShortcut(window, Qt::Key_Equal, &TZoomControl::ZoomIn); // plus without Shift
    AddShortcut(window, Qt::Key_Minus, &TZoomControl::ZoomOut);
    AddShortcut(window, Qt::Key_0, &TZoomControl::ActualSize);
    // The wheel over the frame, and beside it.
    label_.installEventFilter(this);
    scroll_.viewport()->installEventFilter(this);
    UpdateFitArea();
}

void TZoomControl::AddShortcut(QWidget& window, int key, void (TZoomControl::*step)())
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), &window);
    connect(shortcut, &QShortcut::activated, this, [this, shortcut, step] { RunGuarded(shortcut, [&] { (this->*step)(); }); });
}

void TZoomControl::ZoomIn()
{
    label_.SetZoom(label_.Zoom().In());
}

void TZoomControl::ZoomOut()
{
    label_.SetZoom(label_.Zoom().Out());
}

void TZoomControl::ActualSize()
{
    label_.SetZoom(ZoomLevel::Actual());
}

bool TZoomControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == scroll_.viewport())
        UpdateFitArea();
    if (event->type() == QEvent::Wheel) {
        auto& wheel = static_cast<QWheelEvent&>(*event);
        if (wheel.modifiers().testFlag(Qt::ControlModifier)) {
            RunGuarded(&label_, [&] { Wheel(wheel); });
            return true; // zoomed instead of scrolled
        }
    }
    return QObject::eventFilter(watched, event);
}

void TZoomControl::Wheel(QWheelEvent& event)
{
    // The point of the frame under the pointer stays under it, as in every
    // picture viewer: where it is in the frame, as a share of the frame's
    // size, and where the pointer is in the view.
    const QPointF inView = scroll_.viewport()->mapFromGlobal(event.globalPosition());
    const QPointF inFrame = label_.mapFromGlobal(event.globalPosition());
    const QSize before = label_.size();
    wheelDelta_ += event.angleDelta().y();
    for (; wheelDelta_ >= kWheelStep; wheelDelta_ -= kWheelStep)
        ZoomIn();
    for (; wheelDelta_ <= -kWheelStep; wheelDelta_ += kWheelStep)
        ZoomOut();
    if (label_.size() != before && !before.isEmpty())
        KeepUnderPointer(QPointF(inFrame.x() * label_.width() / before.width(),
                                 inFrame.y() * label_.height() / before.height()),
                         inView);
    event.accept();
}

void TZoomControl::KeepUnderPointer(QPointF inFrame, QPointF inView)
{
    // The frame's new size reaches the scroll bars' ranges through the
    // client's layout first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPointF inClient = label_.mapTo(scroll_.widget(), inFrame.toPoint()) + (inFrame - inFrame.toPoint());
    scroll_.horizontalScrollBar()->setValue(static_cast<int>(std::lround(inClient.x() - inView.x())));
    scroll_.verticalScrollBar()->setValue(static_cast<int>(std::lround(inClient.y() - inView.y())));
}

void TZoomControl::UpdateFitArea()
{
    // The fitted frame keeps the label's left margin on its right and below it.
    const QPoint at = label_.pos();
    const QSize room = scroll_.viewport()->size() - QSize(2 * at.x(), at.y() + at.x());
    label_.SetFitArea(room.expandedTo(QSize(1, 1)));
}

} // namespace glim

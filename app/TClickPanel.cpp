/*
 * Emits Click only when a left-button press and its release both land on the box itself, not on a
 * child control. Both events are accepted, so they go no further up.
 */
#include "app/TClickPanel.h"

#include <QMouseEvent>

namespace glim {

TClickPanel::TClickPanel(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

bool TClickPanel::OnBoxItself(const QPoint& pos) const
{
    return rect().contains(pos) && childAt(pos) == nullptr;
}

void TClickPanel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton && OnBoxItself(event->position().toPoint());
    QGroupBox::mousePressEvent(event);
    event->accept();
}

void TClickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // pressed_ is cleared on every release, so a press elsewhere followed by a release here gives
    // no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && OnBoxItself(event->position().toPoint());
    pressed_ = false;
    QGroupBox::mouseReleaseEvent(event);
    event->accept();
    if (click)
        emit Click();
}

} // namespace glim

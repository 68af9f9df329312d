/*
 * Keeps its size equal to the bottom-right corner reached by its visible direct children. It
 * refits whenever a tracked child moves, resizes, is shown or is hidden. Only children passed to
 * Track cause a refit, but the extent counts every visible direct child.
 */
#include "app/TScrollClient.h"

#include <QEvent>

namespace glim {

TScrollClient::TScrollClient(QWidget* parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void TScrollClient::Track(QWidget* child)
{
    child->installEventFilter(this);
    Fit();
}

QSize TScrollClient::ChildrenExtent() const
{
    QSize extent;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        const QRect g = child->geometry();
        // expandedTo keeps the larger width and height, so a child at (10, 20) sized 100×50 needs
        // at least 110×70.
        extent = extent.expandedTo(QSize(g.x() + g.width(), g.y() + g.height()));
    }
    return extent;
}

bool TScrollClient::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        Fit();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TScrollClient::Fit()
{
    const QSize extent = ChildrenExtent();
    // Resizing only on a change avoids a resize event for child moves that leave the extent the
    // same.
    if (extent != size())
        resize(extent);
}

} // namespace glim

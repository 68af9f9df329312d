/*
 * Turns drags onto the window into a copy of one local file. The filter on the window answers
 * every drag enter, move and drop itself, and only a drop hands the path to the open hook.
 */
#include "app/TFrameDropTarget.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace glim {
namespace {

const char* const kLocalHost = "localhost";

bool IsLocalFile(const QUrl& url)
{
    // A file address with no host, or with the local host by name, counts as local; a file on any
    // other host is refused.
    return url.isLocalFile() && (url.host().isEmpty() || url.host() == QLatin1String(kLocalHost));
}

} // namespace

std::optional<std::string> DraggedLocalFile(const QMimeData& data)
{
    for (const QUrl& url : data.urls()) {
        if (IsLocalFile(url))
            return QFile::encodeName(url.toLocalFile()).toStdString();
    }
    return std::nullopt;
}

TFrameDropTarget::TFrameDropTarget(QWidget& window, OpenHook open) : QObject(&window), open_(std::move(open))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool TFrameDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const auto path = DraggedLocalFile(*drop->mimeData());
    // Only ever a copy: a drop accepted as a move would let the source
    // delete the user's file.
    if (!path || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move only accept, so the pointer shows a copy; the path is opened on the drop
    // alone.
    if (type == QEvent::Drop)
        open_(*path);
    return true;
}

} // namespace glim

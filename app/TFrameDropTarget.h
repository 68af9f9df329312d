// Lets the window take a frame file or a sequence folder dropped from a file
// manager. Only local files count; a drag that carries none is refused, so
// the pointer shows that nothing would happen.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace glim {

// The first local file among the dragged addresses, in the file system's
// encoding; nothing when there is none. A file address on another host is
// not local.
std::optional<std::string> DraggedLocalFile(const QMimeData& data);

class TFrameDropTarget : public QObject {
    Q_OBJECT
public:
    using OpenHook = std::function<void(const std::string& path)>;

    // Makes window accept drops anywhere on it and hands each dropped local
    // file to open. The target is a child of window.
    TFrameDropTarget(QWidget& window, OpenHook open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenHook open_;
};

} // namespace glim

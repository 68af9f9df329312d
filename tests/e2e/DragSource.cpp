// A small window for the end-to-end test: a left press on it starts a drag
// of one file address, offered as a file manager offers it (copy or move),
// so that xdotool, which cannot start a drag itself, can carry it onto the
// player's window. Prints what the target took: copy, move or none.
// usage: glim_drag_source FILE
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

const char* const kTitle = "glimtrace drag source";
constexpr int kSide = 120;
constexpr int kUsageError = 2;

const char* ActionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::MoveAction:
        return "move";
    default:
        return "none";
    }
}

class DragSource : public QWidget {
public:
    explicit DragSource(QString file) : file_(std::move(file))
    {
        setWindowTitle(QString::fromLatin1(kTitle));
        resize(kSide, kSide);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* addresses = new QMimeData;
        addresses->setUrls({QUrl::fromLocalFile(file_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(addresses);
        std::printf("%s\n", ActionName(drag->exec(Qt::CopyAction | Qt::MoveAction)));
        std::fflush(stdout);
    }

private:
    QString file_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: glim_drag_source FILE\n", stderr);
        return kUsageError;
    }
    DragSource source(QFile::decodeName(argv[1]));
    source.show();
    return QApplication::exec();
}

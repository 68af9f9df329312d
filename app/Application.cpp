#include "app/Application.h"

#include <QGuiApplication>
#include <QIcon>

// Outside any namespace, as Qt's resource macro requires.
static void InitGlimtraceResources()
{
    Q_INIT_RESOURCE(glimtrace);
}

namespace glim {

void InitResources()
{
    static const bool done = [] {
        InitGlimtraceResources();
        return true;
    }();
    static_cast<void>(done);
}

void ConfigureApplication()
{
    InitResources();
    // On X11 the application name becomes the class part of WM_CLASS.
    QGuiApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QGuiApplication::setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
}

} // namespace glim

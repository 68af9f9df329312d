#include "app/Application.h"

#include <QGuiApplication>

namespace glim {

void ConfigureApplication()
{
    // On X11 the application name becomes the class part of WM_CLASS.
    QGuiApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
}

} // namespace glim

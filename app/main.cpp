// Zarnop Glimtrace: plays text-art frame sequences in a window.
#include "app/Application.h"
#include "app/QuitSignals.h"
#include "app/TForm1.h"
#include "app/TQtDialogs.h"
#include "frames/FrameWriterSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const glim::FrameWriterSignals writerSignals;
    QApplication app(argc, argv);
    glim::ConfigureApplication();
    glim::TQtDialogs dialogs;
    glim::TForm1 form(dialogs);
    const glim::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &glim::QuitSignals::Quit, &form, &glim::TForm1::QuitRequest);
    form.show();
    // `glimtrace PATH` opens PATH as a drop would; QApplication has taken
    // its own options out of argv by now.
    if (argc > 1)
        form.OpenFramePath(argv[1]);
    return QApplication::exec();
}

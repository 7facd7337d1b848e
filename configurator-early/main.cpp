// The earlier edition's start: the application object (which is given none
// of the command line's parameters: they are the program's own), the main
// window, then the message loop.
#include "EarlyFormMain.h"
#include "ProgramEnvironment.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    TProgramCommandLine commandLine(argc, argv);
    QApplication app(commandLine.ToolkitArgc(), commandLine.ToolkitArgv());
    early::TEarlyForm_Main Form_Main;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Form_Main.move(screen->availableGeometry().center() - Form_Main.rect().center());
    Form_Main.show();
    Form_Main.activateWindow(); // also where no window manager hands out the focus
    return app.exec();
}

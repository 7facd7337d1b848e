// The configurator's start: the application object (which is given none of
// the command line's parameters: they are the program's own), the main
// window, the firmware-mismatch dialog (hidden until needed), then the
// message loop.
#include "FormDUTHiba.h"
#include "FormMain.h"
#include "ProgramEnvironment.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    TProgramCommandLine commandLine(argc, argv);
    QApplication app(commandLine.ToolkitArgc(), commandLine.ToolkitArgv());
    TForm_Main Form_Main;
    TForm_DUTHiba Form_DUTHiba(&Form_Main);
    Form_Main.SetFirmwareDialog(&Form_DUTHiba);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Form_Main.move(screen->availableGeometry().center() - Form_Main.rect().center());
    Form_Main.show();
    Form_Main.activateWindow(); // also where no window manager hands out the focus
    return app.exec();
}

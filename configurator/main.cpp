// The configurator's start: the application object, the main window, the
// firmware-mismatch dialog (hidden until needed), then the message loop.
#include "FormDUTHiba.h"
#include "FormMain.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TForm_Main Form_Main;
    TForm_DUTHiba Form_DUTHiba(&Form_Main);
    Form_Main.SetFirmwareDialog(&Form_DUTHiba);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Form_Main.move(screen->availableGeometry().center() - Form_Main.rect().center());
    Form_Main.show();
    Form_Main.activateWindow(); // also where no window manager hands out the focus
    return app.exec();
}

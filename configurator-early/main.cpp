// The earlier edition's start: the application object, the main window, then
// the message loop.
#include "EarlyFormMain.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    early::TEarlyForm_Main Form_Main;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Form_Main.move(screen->availableGeometry().center() - Form_Main.rect().center());
    Form_Main.show();
    Form_Main.activateWindow(); // also where no window manager hands out the focus
    return app.exec();
}

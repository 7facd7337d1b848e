// The main window as a screen reader meets it, for atspi_check.py: English
// texts, polling the simulated instrument on a pseudo-terminal. Its settings
// file and the link live in a scratch folder; the port list looks at the
// link only, never at this machine's serial ports. Prints "shown" once the
// window is up, opens the port (as the user would, once the link panel has
// listed it) when "o" arrives on its standard input, and prints "ready" once
// answers are decoded; "f" makes the instrument report a firmware this
// program refuses, so the firmware dialog comes up and its OK ends the
// program. Ends when its standard input closes, or by itself after a minute
// at the latest.
#include "FormDUTHiba.h"
#include "FormMain.h"
#include "ListBox.h"
#include "ProgramEnvironment.h"
#include "SimInstrument.h"
#include "Simulator.h"
#include "SpeedButton.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const std::string link = dir.filePath(QStringLiteral("ttyQM")).toStdString();
    qm4870sim::Simulator::Options options;
    options.linkPath = link;
    qm4870sim::Simulator sim(options);
    std::string error;
    if (!sim.Start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    qm4870sim::SetAnswer(sim, qm4870sim::DefaultAnswer());

    SetExecutablePath(dir.filePath(QStringLiteral("QM4870V_D")));
    {
        QFile ini(dir.filePath(QStringLiteral("QM4870V_D.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write("[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=" + QByteArray(link.c_str()) + "\n");
    }
    TForm_Main form;
    mbserial::PortSearch ports;
    ports.extraPaths = {link};
    form.MB1->SetPortSearch(ports);
    TForm_DUTHiba dialog(&form);
    form.SetFirmwareDialog(&dialog);
    form.show();

    const auto say = [](const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    };
    QTimer::singleShot(0, &app, [&] { say("shown"); });

    // Once asked, open the port as soon as MB1's first list refresh has found
    // the link; report once an answer has been decoded.
    QTimer step;
    bool opened = false;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (!opened && form.MB1->PortList()->Count() > 0) {
            form.MB1->OpenButton()->Click();
            opened = true;
        } else if (opened && sim.RequestCount() >= 3) {
            step.stop();
            say("ready");
        }
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
        } else if (c == 'o') {
            step.start(50);
        } else if (c == 'f') {
            TInstrumentAnswer refused = qm4870sim::DefaultAnswer();
            refused.FirmwareYear = 2020;
            qm4870sim::SetAnswer(sim, refused);
        }
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
    const int rc = app.exec();
    form.MB1->MBClosePort();
    sim.Stop();
    return rc;
}

// The current edition's window decoding any answer: the bytes become the
// data of an answer frame with a good CRC (any length, also shorter or
// longer than the answer record), handed to the window's link component as
// it comes from the port. The window shows it with maker access, so that
// every page decodes. What must hold: no crash, nothing read past a table
// (the sanitizers and the library's bounds checks of this build watch
// that), and the window takes the next answer as well. A window that refused
// a firmware takes no more answers (its program is ending), so the next
// answer goes to a new window.
#include "FuzzTargets.h"

#include "FormMain.h"
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"
#include "ProgramEnvironment.h"
#include "mb_test_access.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

namespace qmfuzz {

namespace {

// The nibble-pair wire bytes of an answer to address 1 with code 0 (OK).
QByteArray AnswerWire(const uint8_t* data, size_t size)
{
    QByteArray frame;
    frame.append(char(0x81));
    frame.append(char(0));
    frame.append(char(0));
    frame.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const uint16_t crc = mblink::CalcCRC16(reinterpret_cast<const uint8_t*>(frame.constData()), uint16_t(frame.size()));
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    QByteArray wire;
    wire.resize(2 * frame.size());
    mblink::NibbleWire({reinterpret_cast<const uint8_t*>(frame.constData()), size_t(frame.size())},
                       {reinterpret_cast<uint8_t*>(wire.data()), size_t(wire.size())});
    return wire;
}

QTemporaryDir* gFolder = nullptr;
TForm_Main* gWindow = nullptr;

// One window for every input until it refuses a firmware: made with maker
// access in a scratch folder (no settings file), never shown.
TForm_Main& Window()
{
    if (gWindow && gWindow->FirmwareRefused()) {
        delete gWindow;
        gWindow = nullptr;
    }
    if (!gWindow) {
        if (!gFolder)
            gFolder = new QTemporaryDir;
        SetExecutablePath(QDir(gFolder->path()).filePath(QStringLiteral("QM4870V_D")));
        SetCommandLineParameters({QStringLiteral("/KELNOR")});
        gWindow = new TForm_Main;
        gWindow->MB1->SetPortSearch(mbserial::PortSearch{});
        gWindow->OnQuitRequested = [] {};
        gWindow->FormActivate();
    }
    return *gWindow;
}

} // namespace

void FinishWindowAnswer()
{
    delete gWindow;
    gWindow = nullptr;
    delete gFolder;
    gFolder = nullptr;
    SetExecutablePath(QString());
    ResetCommandLineParameters();
}

int window_answer(const uint8_t* data, size_t size)
{
    // A frame carries at most the transmit block's data bytes.
    if (size > TMB::kMaxDataPosition)
        return 0;
    TForm_Main& form = Window();
    FUZZ_CHECK(form.MakerAccess(), "the window has no maker access");
    int ends = 0;
    const TMasterEvent windowHandler = form.MB1->OnMBMasterEndOfEvent;
    form.MB1->OnMBMasterEndOfEvent = [&](TMBStatus status, const QString& text) {
        ++ends;
        windowHandler(status, text);
    };
    TMBTestAccess::Feed(*form.MB1, AnswerWire(data, size));
    form.MB1->OnMBMasterEndOfEvent = windowHandler;
    FUZZ_CHECK(ends == 1, "the answer was not taken once");
    FUZZ_CHECK(form.MB1->MBReceivedDataNumber() == size, "the answer's data count is wrong");
    // The window decoded this answer: the firmware it read is the record's.
    const TInstrumentAnswer record = InstrumentAnswerFromBytes({data, size});
    FUZZ_CHECK(form.FirmwareVersion() == FirmwareVersionNumber(record), "the window did not decode the answer");
    return 0;
}

} // namespace qmfuzz

/*
 * Builds the wire form of an answer frame and keeps one window of each program alive across fuzz
 * inputs. A window is made lazily, inside a temporary folder that is set as the program's
 * location, with maker access and no port search. The current program's window is rebuilt once it
 * has refused a firmware. FinishTargets releases both windows and restores the program
 * environment.
 */
#include "FuzzWindows.h"

#include "FuzzTargets.h"

#include "EarlyFormMain.h"
#include "CurrentEdition.h"
#include "FormMain.h"
#include "InstrumentRecords.h"
#include "MBLink.h"
#include "ProgramEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace qmfuzz {

QByteArray AnswerWire(const uint8_t* data, size_t size)
{
    QByteArray frame;
    // Three header bytes precede the data; the CRC covers header and data.
    frame.append(char(0x81));
    frame.append(char(0));
    frame.append(char(0));
    frame.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const uint16_t crc = mblink::CalcCRC16(reinterpret_cast<const uint8_t*>(frame.constData()), uint16_t(frame.size()));
    // The CRC is appended low byte first.
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    QByteArray wire;
    // Each frame byte becomes two wire bytes, so the wire buffer is sized before NibbleWire fills
    // it.
    wire.resize(2 * frame.size());
    mblink::NibbleWire({reinterpret_cast<const uint8_t*>(frame.constData()), size_t(frame.size())},
                       {reinterpret_cast<uint8_t*>(wire.data()), size_t(wire.size())});
    return wire;
}

namespace {

// A window and the scratch folder that stands for its program's folder; the
// window goes first.
template <class Form>
struct ScratchWindow {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<Form> form;

    Form& Get(const char* programName)
    {
        if (!form) {
            folder = std::make_unique<QTemporaryDir>();
            // The program's location points into the scratch folder, so the window finds no
            // settings file there.
            SetExecutablePath(QDir(folder->path()).filePath(QString::fromLatin1(programName)));
            SetCommandLineParameters({DefaultMakerSwitch});
            form = std::make_unique<Form>();
            // No port of this machine is searched for: the window is fed from here.
            form->MB1->SetPortSearch(mbserial::PortSearch{});
            // A quit request from the window does nothing, so the process keeps running for the
            // next input.
            form->OnQuitRequested = [] {};
            form->FormActivate();
        }
        return *form;
    }
    void Release()
    {
        // The window is destroyed before the scratch folder is removed.
        form.reset();
        folder.reset();
    }
};

ScratchWindow<TForm_Main> gCurrent;
ScratchWindow<early::TEarlyForm_Main> gEarly;

} // namespace

TForm_Main& CurrentWindow()
{
    // A refused window is dropped here, so Get builds a new one.
    if (gCurrent.form && gCurrent.form->FirmwareRefused())
        gCurrent.Release();
    return gCurrent.Get("QM4870V_D");
}

std::vector<uint8_t> WithSupportedFirmware(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> answer(data, data + size);
    TInstrumentAnswer record = InstrumentAnswerFromBytes(answer);
    const uint32_t newest = CurrentEdition().SupportedFirmware->Last; // yyyymmdd
    // The year is newest / 10000, the month newest / 100 % 100 and the day newest % 100.
    record.FirmwareYear = uint16_t(newest / 10000);
    record.FirmwareMonth = uint8_t(newest / 100 % 100);
    record.FirmwareDay = uint8_t(newest % 100);
    // The date leads the record: its bytes replace the data's first ones.
    const std::vector<uint8_t> bytes = InstrumentAnswerToBytes(record);
    constexpr size_t kDateBytes = sizeof record.FirmwareYear + sizeof record.FirmwareMonth + sizeof record.FirmwareDay;
    // Data shorter than the date is zero-padded, then the serialized record's leading date bytes
    // overwrite the start.
    if (answer.size() < kDateBytes)
        answer.resize(kDateBytes);
    std::copy(bytes.begin(), bytes.begin() + kDateBytes, answer.begin());
    return answer;
}

early::TEarlyForm_Main& EarlyWindow() { return gEarly.Get("QM4870V_D_early"); }

void FinishTargets()
{
    FinishLinkReceive();
    gCurrent.Release();
    gEarly.Release();
    // The program location and command-line parameters that Get set are cleared.
    SetExecutablePath(QString());
    ResetCommandLineParameters();
}

} // namespace qmfuzz

#include "FuzzWindows.h"

#include "FuzzTargets.h"

#include "EarlyFormMain.h"
#include "FormMain.h"
#include "MBLink.h"
#include "ProgramEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace qmfuzz {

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
            SetExecutablePath(QDir(folder->path()).filePath(QString::fromLatin1(programName)));
            SetCommandLineParameters({DefaultMakerSwitch});
            form = std::make_unique<Form>();
            // No port of this machine is searched for: the window is fed from here.
            form->MB1->SetPortSearch(mbserial::PortSearch{});
            form->OnQuitRequested = [] {};
            form->FormActivate();
        }
        return *form;
    }
    void Release()
    {
        form.reset();
        folder.reset();
    }
};

ScratchWindow<TForm_Main> gCurrent;
ScratchWindow<early::TForm_Main> gEarly;

} // namespace

TForm_Main& CurrentWindow() { return gCurrent.Get("QM4870V_D"); }

early::TForm_Main& EarlyWindow() { return gEarly.Get("QM4870V_D_early"); }

void FinishTargets()
{
    FinishLinkReceive();
    gCurrent.Release();
    gEarly.Release();
    SetExecutablePath(QString());
    ResetCommandLineParameters();
}

} // namespace qmfuzz

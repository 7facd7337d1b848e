// Creation, activation and close of the main window, the settings file, the
// window title and the access level.
#include "FormMain.h"

#include "ADCBox.h"
#include "CurrentEdition.h"
#include "Label.h"
#include "PageControl.h"
#include "ProfileFile.h"
#include "ProgramEnvironment.h"
#include "InputCalibrationPage.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "SettingsPage.h"
#include "SystemBox.h"
#include "TestPage.h"
#include "WindowPart.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLocale>
#include <QWindow>

namespace {
const QString kMakerSuffix = QString::fromUtf8(" - Tarvel szintű hozzáférés");
const QDate kEditionDate(2017, 3, 20);
} // namespace

TForm_Main::TForm_Main(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Main"));
    OnQuitRequested = [] { QCoreApplication::exit(0); };
    CreateControls();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TForm_Main::FocusWindowChanged);
    FormCreate();
}

TForm_Main::~TForm_Main() = default;

void TForm_Main::FormCreate()
{
    LoadIniSettings();
    for (TWindowPart* part : FParts)
        part->SetStartValues();
    FSubtype = QString::fromLatin1(CurrentEdition().Subtypes.First().Name);
}

// The window became the program's active window: at its first showing, and
// whenever the focus comes back to it from another window of the program.
// A return from another application (the focus was ours before) does not
// count, and neither do pop-up lists.
void TForm_Main::FocusWindowChanged(QWindow* window)
{
    if (window && window->type() == Qt::Popup)
        return;
    QWindow* mine = windowHandle();
    if (window && window == mine) {
        QWindow* previous = FLastFocusWindow;
        if (!FWasActivated || (previous && previous != mine)) {
            FWasActivated = true;
            FormActivate();
        }
    }
    if (window)
        FLastFocusWindow = window;
}

void TForm_Main::FormActivate()
{
    ++FFormActivateCount;
    UpdateWindowTitle();
    CheckAccessSwitch();
}

void TForm_Main::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}

void TForm_Main::FormClose()
{
    MB1->MBClosePort();
    try {
        SaveIniSettings();
    } catch (...) {
        // The window closes anyway.
    }
}

void TForm_Main::LoadIniSettings()
{
    const TProfileFile ini(IniFileNameFor(ExecutablePath()));
    // The file may name another switch; an empty one opens nothing. The key
    // is never written.
    FMakerSwitch =
        AsciiUpper(ini.ReadString(QStringLiteral("Access"), QStringLiteral("MakerSwitch"), DefaultMakerSwitch));
    MB1->SetMBLastUsedPort(ini.ReadString(QStringLiteral("Com"), QStringLiteral("MBLastUsedPort"), QString()));
    SetLanguage(ini.ReadString(QStringLiteral("Language"), QStringLiteral("GsSelectedLanguage"), LanguageKeyHungarian));
}

void TForm_Main::SaveIniSettings()
{
    TProfileFile ini(IniFileNameFor(ExecutablePath()));
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = QLocale::system().toString(now.date(), QLocale::ShortFormat) + QStringLiteral("   ") +
                         now.time().toString(QStringLiteral("hh:mm:ss"));
    // The first failing write stops the rest; the file itself is written
    // once, whole or not at all.
    if (!ini.WriteString(QStringLiteral("Date"), QStringLiteral("Date"), date))
        return;
    if (!ini.WriteString(QStringLiteral("Com"), QStringLiteral("MBLastUsedPort"), MB1->MBLastUsedPort()))
        return;
    if (!ini.WriteString(QStringLiteral("Language"), QStringLiteral("GsSelectedLanguage"), GsSelectedLanguage))
        return;
    ini.UpdateFile();
}

void TForm_Main::UpdateWindowTitle()
{
    setWindowTitle(Text(txWindowTitle) + QStringLiteral("   V") + kEditionDate.toString(QStringLiteral("yyyy-MM-dd")) +
                   QStringLiteral("   Tarvel Kft."));
}

void TForm_Main::CheckAccessSwitch()
{
    FMakerAccess = HasMakerSwitch(CommandLineParameters(), FMakerSwitch);
    ApplyAccessLevel();
}

std::array<TTabSheet*, 4> TForm_Main::MakerTabs() const
{
    return {InputCalibration->Sheet(), OutputCalibration->Sheet(), OutputCheck->Sheet(), Test->Sheet()};
}

void TForm_Main::ApplyAccessLevel()
{
    if (FMakerAccess) {
        Label_KeszulekAltipus->SetCaption(Text(txInstrument) + FSubtype + kMakerSuffix);
        for (TTabSheet* t : MakerTabs())
            t->SetTabVisible(true);
        PageControl1->setVisible(true);
        SystemBox->GroupBox_System->setVisible(true);
        Label_KeszulekAltipus->SetVisible(true);
        ADCBox->GroupBox_ADCs->setVisible(true);
    } else {
        Label_KeszulekAltipus->SetCaption(Text(txInstrument) + FSubtype);
        for (TTabSheet* t : MakerTabs())
            t->SetTabVisible(false);
        ADCBox->GroupBox_ADCs->setVisible(false);
    }
}

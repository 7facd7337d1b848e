// The window's controls and parts; creation, activation and close of the
// window, the settings file, the window title and the access level.
#include "WindowHost.h"

#include "ADCBox.h"
#include "AnswerTexts.h"
#include "FormControls.h"
#include "InputCalibrationPage.h"
#include "InstrumentLink.h"
#include "Label.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "PageControl.h"
#include "ProfileFile.h"
#include "ProgramEnvironment.h"
#include "SettingsPage.h"
#include "SpeedButton.h"
#include "SystemBox.h"
#include "TestPage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLocale>
#include <QWindow>

namespace {
const QString kMakerSuffix = QString::fromUtf8(" - Tarvel szintű hozzáférés");
} // namespace

TWindowHost::TWindowHost(const TEdition& edition, QWidget* parent) : QWidget(parent), FEdition(edition)
{
    setObjectName(QStringLiteral("Form_Main"));
    OnQuitRequested = [] { QCoreApplication::exit(0); };
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TWindowHost::FocusWindowChanged);
}

TWindowHost::~TWindowHost()
{
    disconnect(qGuiApp, nullptr, this, nullptr);
    // The controls go while the parts whose handlers they call still exist.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(controls);
}

void TWindowHost::CreateParts(const std::function<void()>& createLinkPanel)
{
    const TWindowLayout& layout = FEdition.Layout;
    setFont(ArialFont(8));
    resize(layout.Client);

    SystemBox = std::make_unique<TSystemBox>(this, layout.System);
    createLinkPanel();

    const QRect line = layout.InstrumentLine;
    Label_KeszulekAltipus = MakeFixedLabel(this, "Label_KeszulekAltipus", line.x(), line.y(), line.width(),
                                           line.height(), QString(), taCenter);
    Label_KeszulekAltipus->SetFont(ArialFont(12, true));
    Label_KeszulekAltipus->SetVisible(false);

    ADCBox = std::make_unique<TADCBox>(this, SystemBox->GroupBox_System, layout.ADC, FEdition.MakeBar);

    PageControl1 = Named(new TPageControl(this), "PageControl1");
    PageControl1->setGeometry(layout.Pages);
    Settings = std::make_unique<TSettingsPage>(PageControl1, layout.Settings, FEdition.Subtypes, FEdition.MakeBar);
    Settings->OnSubtypeApplied = [this](const TInstrumentSubtype* subtype) {
        if (subtype)
            FSubtype = QString::fromLatin1(subtype->Name);
        ApplyAccessLevel();
    };
    InputCalibration = std::make_unique<TInputCalibrationPage>(PageControl1, FEdition.InputCalibration,
                                                               FEdition.CalibrationListAfterDelete);
    OutputCalibration = std::make_unique<TOutputCalibrationPage>(PageControl1, FEdition.MakeBar,
                                                                 FEdition.CalibrationListAfterDelete);
    OutputCheck = std::make_unique<TOutputCheckPage>(PageControl1, FEdition.MakeBar);
    Test = std::make_unique<TTestPage>(PageControl1, layout.Test, FEdition.Subtypes.AnswersCarrySubtype,
                                       FEdition.MakeBar);
    InputCalibration->ForceMeasuringChain = [this](const TMeasuringForces& f) { Test->ForceMeasuringChain(f); };
    for (TTabSheet* t : MakerTabs())
        t->SetTabVisible(false);
    PageControl1->SetActivePage(Settings->Sheet());
    PageControl1->setVisible(false);
    PageControl1->OnChange = [this] { PageControl1Change(); };

    const QRect en = layout.EnglishButton;
    const QRect hu = layout.HungarianButton;
    SpeedButton_Angol = MakeSpeedButton(this, "SpeedButton_Angol", en.x(), en.y(), en.width(), en.height(),
                                        QStringLiteral("English"), 30, false, true);
    SpeedButton_Magyar = MakeSpeedButton(this, "SpeedButton_Magyar", hu.x(), hu.y(), hu.width(), hu.height(),
                                         QStringLiteral("Magyar"), 30, false);
    SpeedButton_Angol->OnClick = [this] { SpeedButton_AngolClick(SpeedButton_Angol); };
    SpeedButton_Magyar->OnClick = [this] { SpeedButton_AngolClick(SpeedButton_Magyar); };

    FParts = {SystemBox.get(),         ADCBox.get(),      Settings.get(), InputCalibration.get(),
              OutputCalibration.get(), OutputCheck.get(), Test.get()};
}

void TWindowHost::AttachLink(TInstrumentLink& link)
{
    FLink = &link;
    FLink->OnPortOpenedOrClosed = [this](bool open) { PortOpenedOrClosed(open); };
    FLink->OnExchangeEnded = [this](bool answerOK) { ExchangeEnded(answerOK); };
}

void TWindowHost::FormCreate()
{
    LoadIniSettings();
    for (TWindowPart* part : FParts)
        part->SetStartValues();
    FSubtype = QString::fromLatin1(FEdition.Subtypes.First().Name);
}

// The window became the program's active window: at its first showing, and
// whenever the focus comes back to it from another window of the program.
// A return from another application (the focus was ours before) does not
// count, and neither do pop-up lists.
void TWindowHost::FocusWindowChanged(QWindow* window)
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

void TWindowHost::FormActivate()
{
    ++FFormActivateCount;
    UpdateWindowTitle();
    CheckAccessSwitch();
}

void TWindowHost::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}

void TWindowHost::FormClose()
{
    FLink->ClosePort();
    // A write that fails leaves the file as it was and is not reported: the
    // profile file says so by its results, which closing ignores.
    SaveIniSettings();
}

void TWindowHost::LoadIniSettings()
{
    const TProfileFile ini(IniFileNameFor(ExecutablePath()));
    // The file may name another switch; an empty one opens nothing. The key
    // is never written.
    FMakerSwitch =
        AsciiUpper(ini.ReadString(QStringLiteral("Access"), QStringLiteral("MakerSwitch"), DefaultMakerSwitch));
    FLink->SetLastUsedPort(ini.ReadString(QStringLiteral("Com"), QStringLiteral("MBLastUsedPort"), QString()));
    SetLanguage(ini.ReadString(QStringLiteral("Language"), QStringLiteral("GsSelectedLanguage"), LanguageKeyHungarian));
}

void TWindowHost::SaveIniSettings()
{
    TProfileFile ini(IniFileNameFor(ExecutablePath()));
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = QLocale::system().toString(now.date(), QLocale::ShortFormat) + QStringLiteral("   ") +
                         now.time().toString(QStringLiteral("hh:mm:ss"));
    // The first failing write (a file that may not be written, a value with
    // a line break) stops the rest; the keys written before it go to the
    // file, which is written once, whole or not at all.
    if (ini.WriteString(QStringLiteral("Date"), QStringLiteral("Date"), date) &&
        ini.WriteString(QStringLiteral("Com"), QStringLiteral("MBLastUsedPort"), FLink->LastUsedPort()))
        ini.WriteString(QStringLiteral("Language"), QStringLiteral("GsSelectedLanguage"), GsSelectedLanguage);
    ini.UpdateFile();
}

void TWindowHost::UpdateWindowTitle()
{
    const TEditionDate& d = FEdition.Date;
    setWindowTitle(Text(txWindowTitle) + QStringLiteral("   V") + DateText(d.Year, d.Month, d.Day) +
                   QStringLiteral("   Tarvel Kft."));
}

void TWindowHost::CheckAccessSwitch()
{
    FMakerAccess = HasMakerSwitch(CommandLineParameters(), FMakerSwitch);
    ApplyAccessLevel();
}

std::array<TTabSheet*, 4> TWindowHost::MakerTabs() const
{
    return {InputCalibration->Sheet(), OutputCalibration->Sheet(), OutputCheck->Sheet(), Test->Sheet()};
}

void TWindowHost::ApplyAccessLevel()
{
    if (FMakerAccess) {
        Label_KeszulekAltipus->SetCaption(Text(txInstrument) + FSubtype + kMakerSuffix);
        for (TTabSheet* t : MakerTabs())
            t->SetTabVisible(true);
        PageControl1->setVisible(true);
        SystemBox->GroupBox_System->setVisible(true);
        Label_KeszulekAltipus->SetVisible(true);
        SetADCBoxVisible(true);
    } else {
        Label_KeszulekAltipus->SetCaption(Text(txInstrument) + FSubtype);
        for (TTabSheet* t : MakerTabs())
            t->SetTabVisible(false);
        SetADCBoxVisible(false);
    }
}

// Where the readings stand in the system box, they are seen with it.
void TWindowHost::SetADCBoxVisible(bool visible)
{
    if (ADCBox->GroupBox_ADCs)
        ADCBox->GroupBox_ADCs->setVisible(visible);
}

// The main window of either edition, a host of parts: the system box, the ADC
// readings and the five pages of its page control each own their controls,
// handlers and fields (TWindowPart). The host owns the instrument line, the
// page control and the language buttons; it keeps the poll cycle and the
// order of effects between the parts, the language texts, the settings file,
// the window title and the access level.
//
// What differs between the editions comes from its TEdition. The link
// component comes through TInstrumentLink: each edition's window makes its
// link panel where CreateParts asks for it, plugs in the link with
// AttachLink, then runs FormCreate.
//
// The code is split by concern:
//   WindowHost_Shell.cpp     controls and parts, creation, activation, close,
//                            settings file, title, access level
//   WindowHost_Language.cpp  language texts
//   WindowHost_Poll.cpp      requests, answers, firmware check, page changes
#pragma once

#include "Edition.h"
#include "Language.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWindow;
class TADCBox;
class TInputCalibrationPage;
class TInstrumentLink;
class TLabel;
class TOutputCalibrationPage;
class TOutputCheckPage;
class TPageControl;
class TSettingsPage;
class TSpeedButton;
class TSystemBox;
class TTabSheet;
class TTestPage;
class TWindowPart;

class TWindowHost : public QWidget {
    Q_OBJECT
public:
    ~TWindowHost() override;

    const TEdition& Edition() const { return FEdition; }

    // What the program does once a refused firmware has been shown: by
    // default it ends the event loop without closing the window.
    std::function<void()> OnQuitRequested;

    // ---- The form's handlers and operations --------------------------------
    void FormCreate();
    void FormActivate();
    void FormClose();
    void LoadIniSettings();
    void SaveIniSettings();
    void UpdateWindowTitle();
    void CheckAccessSwitch();
    void ApplyAccessLevel();
    void SetLanguage(const QString& name);
    void SpeedButton_AngolClick(TSpeedButton* sender);

    // The link's two events.
    void PortOpenedOrClosed(bool open);
    void ExchangeEnded(bool answerOK);
    void SendInstrumentRequest();
    void DecodeInstrumentAnswer();
    void CheckFirmware();
    void PageControl1Change();

    // The text of an id as currently loaded (empty before any load).
    QString Text(TTextId id) const;

    // The state the window shows, for whoever shows or keeps it elsewhere.
    bool MakerAccess() const { return FMakerAccess; }
    // The instrument subtype named on the instrument line.
    const QString& Subtype() const { return FSubtype; }
    // The language key chosen last, lower case ("magyar", "english", ...).
    const QString& SelectedLanguage() const { return GsSelectedLanguage; }
    // The firmware of the last decoded answer (yyyymmdd), 0 before any.
    uint32_t FirmwareVersion() const { return FFirmwareVersion; }
    // True once a firmware was refused: nothing more is decoded or sent.
    bool FirmwareRefused() const { return FFirmwareRefused; }
    // How often the window became the program's active window.
    int ActivationCount() const { return FFormActivateCount; }

    // ---- Controls and parts -----------------------------------------------
    TLabel* Label_KeszulekAltipus = nullptr;
    TPageControl* PageControl1 = nullptr;
    TSpeedButton* SpeedButton_Angol = nullptr;
    TSpeedButton* SpeedButton_Magyar = nullptr;
    std::unique_ptr<TSystemBox> SystemBox;
    std::unique_ptr<TADCBox> ADCBox;
    std::unique_ptr<TSettingsPage> Settings;
    std::unique_ptr<TInputCalibrationPage> InputCalibration;
    std::unique_ptr<TOutputCalibrationPage> OutputCalibration;
    std::unique_ptr<TOutputCheckPage> OutputCheck;
    std::unique_ptr<TTestPage> Test;

protected:
    TWindowHost(const TEdition& edition, QWidget* parent);

    // Creates the controls and parts at the edition's places, in their
    // creation order; createLinkPanel makes the link component's panel right
    // after the system box, which the panel covers.
    void CreateParts(const std::function<void()>& createLinkPanel);
    // The link the window polls through; it must outlive the window's use.
    void AttachLink(TInstrumentLink& link);
    // Shows the user why the instrument's firmware is refused; the program
    // ends afterwards. By default nothing is shown.
    virtual void ShowFirmwareRefusal(uint32_t version);

    void closeEvent(QCloseEvent* e) override;

private:
    // The pages only maker access shows.
    std::array<TTabSheet*, 4> MakerTabs() const;
    void SetADCBoxVisible(bool visible);
    void FocusWindowChanged(QWindow* window);
    void ApplyText(TTextId id);

    const TEdition& FEdition;
    TInstrumentLink* FLink = nullptr;
    TLanguageTexts FTexts;
    // The parts in the order the window calls them.
    std::vector<TWindowPart*> FParts;
    QPointer<QWindow> FLastFocusWindow;
    bool FWasActivated = false;

    bool FMakerAccess = false;
    QString FSubtype;
    QString GsSelectedLanguage;
    QString FMakerSwitch; // read from the settings file, upper case
    uint32_t FFirmwareVersion = 0;
    bool FFirmwareRefused = false;
    int FFormActivateCount = 0;
};

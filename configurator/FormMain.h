// The configurator's main window: the serial link panel, the system box, the
// ADC box, the pages (Settings and the maker pages), the language buttons and
// the poll cycle that keeps the displays up to date.
//
// One class; its code is split by concern:
//   FormMain_Layout.cpp    the controls and their design values
//   FormMain_Shell.cpp     creation, activation, close, settings file, title,
//                          access level
//   FormMain_Language.cpp  language texts
//   FormMain_Poll.cpp      requests, answer decoding, displays, page changes,
//                          firmware check
//   FormMain_Settings.cpp  settings editor values, instrument subtype
//   FormMain_TestPage.cpp  forces and channel statistics of the test page
#pragma once

#include "Language.h"
#include "MB.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TLabel;
class TButton;
class TSpeedButton;
class TImage;
class TListBox;
class TComboBox;
class QGroupBox;
class TEdit;
class TMemo;
class TRadioGroup;
class TPageControl;
class TTabSheet;
class TTrackBar;
class TTimer;
class TMBarGraph;
class TForm_DUTHiba;
class TSystemBox;
class TADCBox;
class TTestPage;
class TOutputCheckPage;
class TOutputCalibrationPage;
class TInputCalibrationPage;
class TSettingsPage;
class TWindowPart;
class QWindow;

class TForm_Main : public QWidget {
    Q_OBJECT
public:
    // Creates the window and all its controls, then runs FormCreate.
    explicit TForm_Main(QWidget* parent = nullptr);
    ~TForm_Main() override;

    // The firmware-mismatch dialog; until one is set a refused firmware
    // shows no dialog.
    void SetFirmwareDialog(TForm_DUTHiba* dialog) { Form_DUTHiba = dialog; }

    // What the program does after the firmware-mismatch dialog closes: by
    // default it ends the event loop without closing the window.
    std::function<void()> OnQuitRequested;

    // ---- Handlers and operations (public so tests can drive them) ---------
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

    void MB1MBPortOpenedOrClosed(bool MBbPortOpen);
    void MB1MBMasterEndOfEvent(TMBStatus MBStatus, const QString& MBStatusString);
    void SendInstrumentRequest();
    void DecodeInstrumentAnswer();
    void PageControl1Change();
    void CheckFirmware();
    static QString VersionToStr(uint32_t number);



    // The text of an id as currently loaded (empty before any load).
    QString Text(TTextId id) const;

    // ---- Fields -----------------------------------------------------------
    bool FMakerAccess = false;
    QString FSubtype;
    QString GsSelectedLanguage;
    QString FMakerSwitch; // read from the settings file, upper case


    uint32_t FFirmwareVersion = 0;



    // After a refused firmware nothing more is decoded or sent.
    bool FFirmwareRefused = false;
    int FFormActivateCount = 0; // how often FormActivate ran (for tests)

    // ---- Controls ---------------------------------------------------------
    TMB* MB1 = nullptr;
    TLabel* Label_KeszulekAltipus = nullptr;
    std::unique_ptr<TSystemBox> SystemBox;
    std::unique_ptr<TADCBox> ADCBox;
    TPageControl* PageControl1 = nullptr;
    TSpeedButton* SpeedButton_Angol = nullptr;
    TSpeedButton* SpeedButton_Magyar = nullptr;

    // Pages
    std::unique_ptr<TSettingsPage> Settings;
    std::unique_ptr<TInputCalibrationPage> InputCalibration;
    std::unique_ptr<TOutputCalibrationPage> OutputCalibration;
    std::unique_ptr<TOutputCheckPage> OutputCheck;
    std::unique_ptr<TTestPage> Test;




    TForm_DUTHiba* Form_DUTHiba = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CreateControls();
    // The pages only maker access shows.
    std::array<TTabSheet*, 4> MakerTabs() const;
    void FocusWindowChanged(QWindow* window);
    uint8_t CommandBitsNow() const;

    void ApplyText(TTextId id);

    TLanguageTexts FTexts;
    // The parts in the order the window calls them.
    std::vector<TWindowPart*> FParts;
    QPointer<QWindow> FLastFocusWindow;
    bool FWasActivated = false;
};

// The current program's main window with its firmware dialog, built in a
// scratch folder that stands for the executable's folder, with a chosen
// command line.
#pragma once

#include "FormDUTHiba.h"
#include "FormMain.h"

// The window's parts and controls, which the tests reach.
#include "ADCBox.h"
#include "InputCalibrationPage.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "SettingsPage.h"
#include "SystemBox.h"
#include "TestPage.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "MBarGraph.h"
#include "Memo.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "TrackBar.h"
#include <QGroupBox>
#include "WindowFixtureBase.h"

class WindowFixture : public WindowFixtureBase<TForm_Main> {
protected:
    std::unique_ptr<TForm_DUTHiba> dialog;
    int quitRequests = 0;

    QString ProgramName() const override { return QStringLiteral("QM4870V_D"); }

    // The firmware dialog, right after the window, as the program makes it.
    void Created() override
    {
        dialog = std::make_unique<TForm_DUTHiba>(form.get());
        form->SetFirmwareDialog(dialog.get());
        form->OnQuitRequested = [this] { ++quitRequests; };
    }

    // The dialog is owned by the window: it goes first.
    void Destroy() override
    {
        if (form)
            form->MB1->MBClosePort();
        dialog.reset();
        form.reset();
    }
};

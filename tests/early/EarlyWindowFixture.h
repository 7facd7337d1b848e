// The earlier program's main window, built in a scratch folder that stands
// for its executable's folder, with a chosen command line; and the same with
// the simulated instrument in the earlier record size.
#pragma once

#include "EarlyFormMain.h"

// The window's parts and controls, which the tests reach.
#include "ADCBox.h"
#include "Button.h"
#include "EarlyMBarGraph.h"
#include "FormatFloat.h"
#include "Edit.h"
#include "InputCalibrationPage.h"
#include "Label.h"
#include "ListBox.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SettingsPage.h"
#include "SpeedButton.h"
#include "SystemBox.h"
#include "TestPage.h"

#include "LinkFixtureBase.h"
#include "WindowFixtureBase.h"

#include <QGroupBox>

class EarlyWindowFixture : public WindowFixtureBase<early::TEarlyForm_Main> {
protected:
    int quitRequests = 0;

    QString ProgramName() const override { return QStringLiteral("QM4870V_D_early"); }
    void Created() override
    {
        form->OnQuitRequested = [this] { ++quitRequests; };
    }
};

class EarlyLinkFixture : public LinkFixtureBase<EarlyWindowFixture> {
protected:
    TRecordEdition Records() const override { return TRecordEdition::Early; }
};

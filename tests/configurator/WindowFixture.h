// A main window with its firmware dialog, built in a scratch folder that
// stands for the executable's folder, with a chosen command line.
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
#include "ProgramEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class WindowFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Where MB1 looks for ports: nothing of this machine; a test with a
    // simulated instrument names its link.
    mbserial::PortSearch ports;
    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<TForm_DUTHiba> dialog;
    int quitRequests = 0;

    QString ExePath() const { return dir.filePath(QStringLiteral("QM4870V_D")); }
    QString IniPath() const { return dir.filePath(QStringLiteral("QM4870V_D.ini")); }

    void WriteIni(const QByteArray& content)
    {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray ReadIni() const
    {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Creates the window (creation handler included) without showing it.
    void Create(const QStringList& parameters = {})
    {
        Destroy();
        SetExecutablePath(ExePath());
        SetCommandLineParameters(parameters);
        form = std::make_unique<TForm_Main>();
        // Before any event is processed, so before MB1's first tick.
        form->MB1->SetPortSearch(ports);
        dialog = std::make_unique<TForm_DUTHiba>(form.get());
        form->SetFirmwareDialog(dialog.get());
        form->OnQuitRequested = [this] { ++quitRequests; };
    }
    // Shows it and waits until it is the active window.
    void Show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->FFormActivateCount > 0; }, 5000));
    }
    void Start(const QStringList& parameters = {})
    {
        Create(parameters);
        Show();
    }

    // The dialog is owned by the window: it goes first.
    void Destroy()
    {
        if (form)
            form->MB1->MBClosePort();
        dialog.reset();
        form.reset();
    }

    void TearDown() override
    {
        Destroy();
        SetExecutablePath(QString());
        ResetCommandLineParameters();
    }
};

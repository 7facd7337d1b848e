// A main window of either program, built in a scratch folder that stands for
// the executable's folder, with a chosen command line; its link panel looks
// at no port of this machine. A program's fixture names the window class and
// the program, and adds what its window has besides.
#pragma once

#include "PageControl.h"
#include "ProgramEnvironment.h"

#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

template <class Form>
class WindowFixtureBase : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Where MB1 looks for ports: nothing of this machine; a test with a
    // simulated instrument names its link.
    mbserial::PortSearch ports;
    std::unique_ptr<Form> form;

    // The executable's file name.
    virtual QString ProgramName() const = 0;
    QString ExePath() const { return dir.filePath(ProgramName()); }
    QString IniPath() const { return dir.filePath(ProgramName() + QStringLiteral(".ini")); }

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
        form = std::make_unique<Form>();
        // Before any event is processed, so before MB1's first tick.
        form->MB1->SetPortSearch(ports);
        Created();
    }
    // What the program makes right after its window.
    virtual void Created() {}

    // Shows it and waits until it is the active window.
    void Show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActivationCount() > 0; }, 5000));
    }
    void Start(const QStringList& parameters = {})
    {
        Create(parameters);
        Show();
    }

    // The user's clicks: on a page's tab, and on a shown control.
    void ClickTab(TTabSheet* page)
    {
        QTabBar* bar = form->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page->PageIndex()).center());
        ASSERT_EQ(form->PageControl1->ActivePage(), page);
    }
    static void Click(QWidget* control)
    {
        ASSERT_FALSE(control->isHidden()) << control->objectName().toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    }

    virtual void Destroy()
    {
        if (form)
            form->MB1->MBClosePort();
        form.reset();
    }

    void TearDown() override
    {
        Destroy();
        SetExecutablePath(QString());
        ResetCommandLineParameters();
    }
};

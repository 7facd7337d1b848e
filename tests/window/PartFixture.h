// Helpers for the tests of the window's parts: an offscreen parent for a
// part, a language column loaded from a small table, readable QStrings.
#pragma once

#include "FormatFloat.h"
#include "BarDesign.h"
#include "Language.h"
#include "MBarGraph.h"
#include "WindowLayout.h"
#include "WindowPart.h"

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline bool Shown(const QWidget* w) { return !w->isHidden(); }

// The parts' bars: the current version of the control, set up directly.
inline TMBarGraphBase* MakeTestBar(QWidget* parent, const TBarDesign& design)
{
    auto* bar = new TMBarGraph(parent);
    bar->setObjectName(QString::fromLatin1(design.Name));
    bar->setGeometry(design.Bounds);
    if (design.Signed)
        bar->SetMBGMode(modeSigned);
    if (design.PlusColorAt1)
        bar->SetMBGPlusColorAt1(*design.PlusColorAt1);
    bar->SetMBGValue(design.Value);
    return bar;
}

// Places of the parts as the current window has them.
inline const TSystemBoxLayout kSystemBoxPlaces = {QRect(8, 7, 289, 274), 156, 174, 192, 210, QRect(184, 247, 97, 21)};
inline const TADCLayout kADCBoxPlaces = {QRect(8, 287, 289, 170), 249, {{{16, 32, 49, 62}, {88, 104, 121, 134}}}};
inline const TSettingsLayout kSettingsPlaces = {std::nullopt,
                                                QRect(8, 8, 713, 17),
                                                {QRect(8, 32, 353, 201), QRect(368, 32, 353, 201)},
                                                true,
                                                QRect(8, 240, 713, 225),
                                                233,
                                                "GroupBox_AnalogInputSettings",
                                                "GroupBox_AnalogOutputSettings"};
inline const TTestPageLayout kTestPagePlaces = {193, QPoint(320, 168), QPoint(8, 368), QRect(48, 364, 145, 17),
                                                QPoint(200, 368)};

// The fields a part puts into a request; the rest stays 0.
inline TInstrumentRequest RequestFrom(TWindowPart& part)
{
    TInstrumentRequest r;
    part.PutRequestFields(r);
    return r;
}

// A parent window for a part, as large as the main window, with the decimal
// point as the user's separator.
class PartFixture : public ::testing::Test {
protected:
    QWidget parent;

    void SetUp() override
    {
        SetDecimalSeparator(u'.');
        parent.resize(1056, 569);
    }
    void TearDown() override { SetDecimalSeparator(u'.'); }
};

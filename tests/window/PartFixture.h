// Helpers for the tests of the window's parts: an offscreen parent for a
// part, a language column loaded from a small table, readable QStrings.
#pragma once

#include "FormatFloat.h"
#include "BarDesign.h"
#include "Language.h"
#include "MBarGraph.h"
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

// A window fixture with the simulated instrument on a pseudo-terminal, in
// the window's record size: the settings file names the simulator's port, so
// MB1 selects it at its first list refresh, and Open starts the poll cycle.
#pragma once

#include "InstrumentRecords.h"
#include "SimInstrument.h"
#include "Simulator.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

template <class Fixture>
class LinkFixtureBase : public Fixture {
protected:
    std::unique_ptr<qm4870sim::Simulator> simulator;
    std::string linkPath;
    qm4870sim::Simulator& sim() { return *simulator; }

    // The records the window exchanges.
    virtual TRecordEdition Records() const = 0;

    void SetUp() override
    {
        Fixture::SetUp();
        // A link with a fixed name: the same port name in every settings file.
        linkPath = this->dir.filePath(QStringLiteral("ttyQM")).toStdString();
        qm4870sim::Simulator::Options o;
        o.linkPath = linkPath;
        simulator = std::make_unique<qm4870sim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(sim().Start(&error)) << error;
        this->ports.extraPaths = {linkPath};
        qm4870sim::SetAnswer(sim(), qm4870sim::DefaultAnswer(), Records());
    }

    void TearDown() override
    {
        Fixture::TearDown();
        if (simulator)
            sim().Stop();
    }

    QString PortName() const { return QString::fromStdString(linkPath); }

    // Waits for MB1's first list refresh, then opens the selected port.
    void OpenPort()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return this->form->MB1->PortList()->Count() > 0; }, 10000));
        ASSERT_EQ(this->form->MB1->MBLastUsedPort(), PortName());
        this->form->MB1->OpenButton()->Click();
        ASSERT_TRUE(this->form->MB1->MBPortOpen());
    }

    // Waits (pumping events) until the simulator has logged count requests.
    bool WaitRequests(std::size_t count, int ms = 15000)
    {
        return QTest::qWaitFor([&] { return sim().RequestCount() >= count; }, ms);
    }

    // Makes the record the standing answer and waits until the window has
    // decoded an answer that carried it.
    void Answer(const TInstrumentAnswer& a)
    {
        qm4870sim::SetAnswer(sim(), a, Records());
        AwaitFreshDecode();
    }
    void AwaitFreshDecode()
    {
        // The request after next is sent only once the answer to the next one,
        // which carries the new data, has been decoded.
        const std::size_t n = sim().RequestCount();
        ASSERT_TRUE(WaitRequests(n + 2));
    }

    TInstrumentRequest RequestAt(std::size_t index)
    {
        const auto r = sim().WaitForRequest(index, std::chrono::milliseconds(0));
        EXPECT_TRUE(r.has_value());
        if (!r)
            return {};
        const auto rec = qm4870sim::RequestRecord(*r, Records());
        EXPECT_TRUE(rec.has_value());
        return rec.value_or(TInstrumentRequest{});
    }
    TInstrumentRequest LastRequest() { return RequestAt(sim().RequestCount() - 1); }
};

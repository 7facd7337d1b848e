// TMB properties: constructor values, checking setters, modes, line rate,
// loading stored properties (the main window's MB1), destruction.
#include <gtest/gtest.h>

#include "ComboBox.h"
#include "Label.h"
#include "mb_test_wire.h"

using namespace mbtest;

namespace {

// MB1 as the main window's form stores it.
TMBStoredProperties MB1Stored()
{
    // Only the fields the form lists are set here. MBBaud is left out, and
    // MB1StartsAsAMasterReadyAndBusy still expects baud115200 after loading.
    TMBStoredProperties s;
    s.Left = 8;
    s.Top = 8;
    s.Width = 153;
    s.Height = 145;
    s.MaxWidth = 200;
    s.MaxHeight = 185;
    s.MinWidth = 10;
    s.MinHeight = 10;
    s.Caption = QStringLiteral("Master v2017.01.23.");
    s.TabOrder = 2;
    s.Port = QStringLiteral("COM1");
    s.WinQSizeIn = 8192;
    s.WinQSizeOut = 8192;
    // modeMaster differs from the constructor's modeASCIIMaster, so loading this set switches the
    // mode and rewrites the title to "Master v2017.01.23.".
    s.MBMode = modeMaster;
    s.MBSlaveName = QStringLiteral("MB Slave On PC");
    s.MBLastUsedPort = QStringLiteral("\\\\.\\COM24");
    s.MBDataNumberToSend = 0;
    // With this false, the loaded panel shows the baud label and hides the baud combo box, as
    // checked after the first tick.
    s.MBBaudEditVisible = false;
    return s;
}

} // namespace

// A fresh TMB has a closed port, so MBStatusNow reads stnPortError and MBBusy is true, while the
// last completed status MBStatus still reads stOK.
TEST(MBProps, ConstructorValues)
{
    TMB mb;
    EXPECT_EQ(mb.MBMode(), modeASCIIMaster);
    EXPECT_EQ(mb.MBBaud(), baud115200);
    EXPECT_EQ(mb.MBStatusNow(), stnPortError);
    EXPECT_EQ(mb.MBStatusNowString(), QStringLiteral("Port Error"));
    EXPECT_EQ(mb.MBStatus(), stOK);
    EXPECT_EQ(mb.MBStatusString(), QStringLiteral("OK"));
    EXPECT_TRUE(mb.MBBusy());
    EXPECT_FALSE(mb.MBPortOpen());
    // The title is the mode's caption followed by the version suffix; ModeTable checks the same
    // composition for every mode.
    EXPECT_EQ(mb.title(), QStringLiteral("ASCII Master v2017.01.23."));
    EXPECT_EQ(mb.Port(), QStringLiteral("COM1"));
    EXPECT_EQ(mb.MBSlaveName(), QStringLiteral("MB Slave"));
    EXPECT_EQ(mb.WinQSizeIn(), 8192u);
    EXPECT_EQ(mb.MBMasterTimeOut(), 1000);
    EXPECT_EQ(mb.MBMasterMaxTryNumber(), 5);
    EXPECT_EQ(mb.MBMasterAddressToSlave(), 1);
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 1);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 1);
    EXPECT_EQ(mb.MBASCIISlaveTimeOut(), 1000);
    EXPECT_EQ(mb.MBNumberOfStopByteInStringMode(), 1);
    EXPECT_TRUE(mb.MBRefreshListOnStartup());
    EXPECT_TRUE(mb.MBBaudEditVisible());
    EXPECT_EQ(mb.WinQSizeOut(), 8192u);
    EXPECT_EQ(mb.MBSlaveOwnAddress(), 1);
    EXPECT_EQ(mb.MBSlaveID(), 0);
    EXPECT_EQ(mb.MBLastUsedPort(), QString());
    EXPECT_FALSE(mb.MBMasterQueryMode());
    EXPECT_EQ(mb.MBMasterIDToSlave(), 0);
    EXPECT_EQ(mb.MBMasterCommandToSlave(), 0);
    EXPECT_EQ(mb.MBSlaveErrorCode(), 0);
    EXPECT_EQ(mb.MBReceivedDataNumber(), 0);
    EXPECT_EQ(mb.MBDataNumberToSend(), 0);
    EXPECT_EQ(mb.MBMasterTryNumber(), 0);
    EXPECT_EQ(mb.MBMasterTryNumberMax(), 0);
    EXPECT_EQ(mb.MBNumberOfTxFrames(), 0u);
    EXPECT_EQ(mb.MBNumberOfRxFrames(), 0u);
    EXPECT_EQ(mb.MBSlaveDelayTime(), 0);
    EXPECT_EQ(mb.MBReminder(), 0);
    EXPECT_EQ(mb.MBNumberOfReceivedBytes(), 0);
    EXPECT_FALSE(mb.MBRxBufferFull());
    EXPECT_EQ(mb.MBCalculatedTimeOfSending(), 0);
    EXPECT_EQ(mb.MBStopByteInStringMode(), 0);
    EXPECT_FALSE(mb.MBThereWasOpenEvent());
    EXPECT_EQ(mb.MBSpeed(), 0u);
    EXPECT_EQ(mb.MBSpeedMax(), 0u);
    // Size, minimum and maximum are all 157x145, so the panel cannot be resized until stored
    // properties supply other bounds.
    EXPECT_EQ(mb.size(), QSize(157, 145));
    EXPECT_EQ(mb.minimumSize(), QSize(157, 145));
    EXPECT_EQ(mb.maximumSize(), QSize(157, 145));
    EXPECT_EQ(mb.StatusLabel()->Caption(), QStringLiteral("Last status: Closed Port"));
    // The one-second timer already runs and FirstTick is set; the first SecondTick clears
    // FirstTick, as the MB1 test shows.
    EXPECT_TRUE(TMBTestAccess::SecondTimer(mb)->Enabled());
    EXPECT_TRUE(TMBTestAccess::FirstTick(mb));
}

// MBMasterAddressToSlave is clamped by the setter according to the mode current at that moment. In
// modeMaster, 200 becomes 15. In modeASCIIMaster, 200 is kept. Changing the mode afterwards does
// not clamp again, so the stored value survives the switch back to modeMaster.
TEST(MBProps, CheckingSettersClamp)
{
    TMB mb;
    mb.SetMBMode(modeMaster);
    mb.SetMBMasterAddressToSlave(200);
    EXPECT_EQ(mb.MBMasterAddressToSlave(), 15);
    mb.SetMBMode(modeASCIIMaster);
    mb.SetMBMasterAddressToSlave(200);
    EXPECT_EQ(mb.MBMasterAddressToSlave(), 200);
    mb.SetMBMode(modeMaster); // a later mode change leaves it
    EXPECT_EQ(mb.MBMasterAddressToSlave(), 200);

    // Each row pairs a setter with its getter, and all rows run on the same TMB. A row holds its
    // input and the value expected back. For example, tx index 0 gives 1 and 9000 gives 8187. Rx
    // index 8188 also gives 8187, which pins the upper bound of the buffer indexes and of
    // MBDataNumberToSend at exactly 8187.
    struct Case {
        const char* name;
        std::function<void(TMB&, int)> set;
        std::function<int(const TMB&)> get;
        int in, out;
    } cases[] = {
        {"max tries 0", [](TMB& m, int v) { m.SetMBMasterMaxTryNumber(uint8_t(v)); },
         [](const TMB& m) { return int(m.MBMasterMaxTryNumber()); }, 0, 1},
        {"max tries 9", [](TMB& m, int v) { m.SetMBMasterMaxTryNumber(uint8_t(v)); },
         [](const TMB& m) { return int(m.MBMasterMaxTryNumber()); }, 9, 5},
        {"own address 0", [](TMB& m, int v) { m.SetMBSlaveOwnAddress(uint8_t(v)); },
         [](const TMB& m) { return int(m.MBSlaveOwnAddress()); }, 0, 1},
        {"own address 200", [](TMB& m, int v) { m.SetMBSlaveOwnAddress(uint8_t(v)); },
         [](const TMB& m) { return int(m.MBSlaveOwnAddress()); }, 200, 200},
        {"data number 9000", [](TMB& m, int v) { m.SetMBDataNumberToSend(uint16_t(v)); },
         [](const TMB& m) { return int(m.MBDataNumberToSend()); }, 9000, 8187},
        {"tx index 0", [](TMB& m, int v) { m.SetMBMBTXDataBufferIndex(uint16_t(v)); },
         [](const TMB& m) { return int(m.MBMBTXDataBufferIndex()); }, 0, 1},
        {"tx index 9000", [](TMB& m, int v) { m.SetMBMBTXDataBufferIndex(uint16_t(v)); },
         [](const TMB& m) { return int(m.MBMBTXDataBufferIndex()); }, 9000, 8187},
        {"rx index 0", [](TMB& m, int v) { m.SetMBMBRXDataBufferIndex(uint16_t(v)); },
         [](const TMB& m) { return int(m.MBMBRXDataBufferIndex()); }, 0, 1},
        {"rx index 8188", [](TMB& m, int v) { m.SetMBMBRXDataBufferIndex(uint16_t(v)); },
         [](const TMB& m) { return int(m.MBMBRXDataBufferIndex()); }, 8188, 8187},
    };
    // Rows run in order on one object, so a later row for the same property overwrites the earlier
    // one. The streamed name labels a failing row.
    for (const Case& c : cases) {
        c.set(mb, c.in);
        EXPECT_EQ(c.get(mb), c.out) << c.name;
    }
}

// For each mode, this checks the caption, the live status after the switch, the data offset, and
// the unit letters of the frame, speed and try labels. The two ASCII modes use offset 3; the
// others use 2.
TEST(MBProps, ModeTable)
{
    struct Case {
        TMBMode mode;
        const char* caption;
        TMBStatusNow now;
        int offset;
        bool master; // try display wanted; busy only while the port is closed
        const char* shortUnit;
        const char* speedUnit;
    } cases[] = {
        {modeMaster, "Master ", stnReady, 2, true, " F", " frames / sec"},
        {modeSlave, "Slave ", stnWaitingForCommand, 2, false, " F", " frames / sec"},
        {modeASCIISlave, "ASCII Slave ", stnWaitingForCommand, 3, false, " F", " frames / sec"},
        {modeDiagnostic, "Diagnostic ", stnReady, 2, false, " F", " frames / sec"},
        {modeByte, "Byte Mode ", stnReady, 2, false, " B", " Bytes / sec"},
        {modeString, "String Mode ", stnReady, 2, false, " S", " string / sec"},
        {modeASCIIMaster, "ASCII Master ", stnReady, 3, true, " F", " frames / sec"},
    };
    // One TMB is reused, so every SetMBMode here is a real change from the previous row's mode.
    // The first row, modeMaster, already differs from the constructor's modeASCIIMaster.
    TMB mb;
    for (const Case& c : cases) {
        mb.SetMBMode(c.mode);
        EXPECT_EQ(mb.title(), QString::fromLatin1(c.caption) + QStringLiteral("v2017.01.23."));
        EXPECT_EQ(mb.MBStatusNow(), c.now) << c.caption;
        EXPECT_EQ(TMBTestAccess::DataOffset(mb), c.offset);
        // The port is never opened on this object, so every mode reports busy.
        EXPECT_TRUE(mb.MBBusy()); // closed port
        EXPECT_EQ(mb.MBStatusString(), QStringLiteral("OK"));
        // The unit strings carry their own leading blank. Appended to "0 ", this gives two blanks
        // before the unit letter: F for frames, B for bytes, S for strings.
        EXPECT_TRUE(mb.TxFramesLabel()->Caption().endsWith(QStringLiteral("0 ") + QLatin1String(c.shortUnit)))
            << c.caption;
        EXPECT_TRUE(mb.RxFramesLabel()->Caption().endsWith(QStringLiteral("0 ") + QLatin1String(c.shortUnit)))
            << c.caption;
        // With all three values zero, the speed label reads the speed, the mode's speed unit, then
        // the maximum in brackets.
        TMBTestAccess::ShowSpeedWith(mb, 0, 0, 0);
        EXPECT_EQ(mb.SpeedLabel()->Caption(), QStringLiteral("0") + QLatin1String(c.speedUnit) + QStringLiteral(" [0]"));
    }

    // On an open port the master modes are idle, the others busy; the try
    // label shows in the master modes only.
    Link link(modeMaster);
    // The Link's port is open, so each mode switch here happens on a live port. Busy and the try
    // label then follow the master flag.
    for (const Case& c : cases) {
        link.mb.SetMBMode(c.mode);
        EXPECT_EQ(link.mb.MBBusy(), !c.master) << c.caption;
        EXPECT_EQ(!link.mb.TryLabel()->isHidden(), c.master) << c.caption;
    }
}

// Setting the mode it already has still rewrites the title, but keeps the frame counters and the
// try statistics. A different mode clears them.
TEST(MBProps, SameModeClearsNothing)
{
    Link link(modeMaster);
    // One request answered once leaves Tx 1, Rx 1 and a try maximum of 1. This gives the counters
    // something to clear.
    link.mb.MBSendRequest(0);
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    ASSERT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
    // The title is overwritten first, so the next line proves that SetMBMode restores it even when
    // the mode is unchanged.
    link.mb.setTitle(QStringLiteral("x"));
    link.mb.SetMBMode(modeMaster);
    EXPECT_EQ(link.mb.title(), QStringLiteral("Master v2017.01.23."));
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u);
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
    EXPECT_EQ(link.mb.MBMasterTryNumberMax(), 1);

    // Switching to the other master mode resets the Tx count and the try maximum. Busy stays false
    // because a master on an open port is idle.
    link.mb.SetMBMode(modeASCIIMaster);
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 0u);
    EXPECT_EQ(link.mb.MBMasterTryNumberMax(), 0);
    EXPECT_FALSE(link.mb.MBBusy()); // master mode on an open port
}

TEST(MBProps, BusyEventOnlyOnChange)
{
    TMB mb;
    QList<bool> seen;
    mb.OnMBBusyChanged = [&](bool b) { seen.append(b); };
    // The port is closed, so busy is true before and after the mode change, and no event is
    // raised.
    mb.SetMBMode(modeMaster); // busy stays True (closed)
    EXPECT_TRUE(seen.isEmpty());
    TMBTestAccess::Wire wire;
    // Opening the port turns a master idle, which raises exactly one event, carrying false.
    TMBTestAccess::OpenOnLine(mb, wire);
    EXPECT_EQ(seen, QList<bool>{false});
}

// SetMBBaud accepts any value in the baud table. An out-of-table value such as 99 falls back to
// baud009600.
TEST(MBProps, LineRate)
{
    TMB mb;
    mb.SetMBBaud(baud009600);
    EXPECT_EQ(mb.MBBaud(), baud009600);
    mb.SetMBBaud(baud128000);
    EXPECT_EQ(mb.MBBaud(), baud128000);
    mb.SetMBBaud(TMBBaud(99)); // outside the table: 9600
    EXPECT_EQ(mb.MBBaud(), baud009600);
    EXPECT_EQ(MBBaudToBitRate(baud921600), 921600);
    EXPECT_EQ(MBBaudText(baud000134), QStringLiteral("134 baud"));
}

TEST(MBProps, MB1StartsAsAMasterReadyAndBusy)
{
    TMB mb;
    mb.SetPortSearch({}); // its first tick probes: nothing of this machine
    int events = 0;
    // Both events are counted; neither the load nor the first tick may raise one, so events must
    // still be 0 at the end.
    mb.OnMBMasterEndOfEvent = [&](TMBStatus, QString) { ++events; };
    mb.OnMBPortOpenedOrClosed = [&](bool) { ++events; };
    mb.LoadStoredProperties(MB1Stored());

    EXPECT_EQ(mb.MBMode(), modeMaster);
    // After loading, busy stays true because the port is not open. Yet the live status is stnReady
    // and the label shows "OK", not the constructor's "Closed Port".
    EXPECT_TRUE(mb.MBBusy());
    EXPECT_EQ(mb.MBStatusNow(), stnReady);
    EXPECT_EQ(mb.StatusLabel()->Caption(), QStringLiteral("Last status: OK"));
    EXPECT_EQ(mb.title(), QStringLiteral("Master v2017.01.23."));
    // The geometry comes from Left, Top, Width and Height. Width 153 is accepted because the
    // loaded MinWidth and MaxWidth replace the fixed 157 bounds.
    EXPECT_EQ(mb.geometry(), QRect(8, 8, 153, 145));
    EXPECT_EQ(mb.maximumSize(), QSize(200, 185));
    EXPECT_EQ(mb.MBBaud(), baud115200);
    EXPECT_EQ(mb.MBSlaveName(), QStringLiteral("MB Slave On PC"));
    EXPECT_FALSE(mb.MBBaudEditVisible());

    // The first one-second tick finishes the start-up.
    TMBTestAccess::SecondTick(mb);
    EXPECT_FALSE(TMBTestAccess::FirstTick(mb));
    EXPECT_EQ(mb.MBMode(), modeMaster);
    EXPECT_TRUE(mb.MBBusy());
    EXPECT_EQ(mb.MBStatusNow(), stnReady);
    EXPECT_EQ(mb.StatusLabel()->Caption(), QStringLiteral("Last status: OK"));
    // The pattern's three blanks stand before the digit, two before the unit.
    EXPECT_EQ(mb.TxFramesLabel()->Caption(), QStringLiteral("   0  F"));
    EXPECT_EQ(mb.RxFramesLabel()->Caption(), QStringLiteral("   0  F"));
    EXPECT_EQ(mb.SpeedLabel()->Caption(), QStringLiteral("0 frames / sec [0]"));
    // The bit rate is grouped in threes with blanks, so 115200 shows as "115 200".
    EXPECT_EQ(mb.BaudLabel()->Caption(), QStringLiteral(" 115 200 bits / second"));
    EXPECT_TRUE(mb.BaudLabel()->Visible());
    EXPECT_FALSE(mb.BaudCombo()->Visible());
    // The combo box holds 21 entries, and its item index equals the enum value, so the combo order
    // follows TMBBaud's order.
    EXPECT_EQ(mb.BaudCombo()->Count(), 21);
    EXPECT_EQ(mb.BaudCombo()->ItemIndex(), int(baud115200));
    EXPECT_EQ(events, 0);
}

// A default-built stored set changes neither the mode nor the live status, so the constructor's
// modeASCIIMaster and Closed Port state remain.
TEST(MBProps, DefaultsLeftOutOfTheFormKeepConstructorValues)
{
    TMB mb;
    mb.LoadStoredProperties(TMBStoredProperties{});
    EXPECT_EQ(mb.MBMode(), modeASCIIMaster);
    EXPECT_EQ(mb.MBStatusNow(), stnPortError);
    EXPECT_EQ(mb.StatusLabel()->Caption(), QStringLiteral("Last status: Closed Port"));
}

// The TMB is destroyed with its port open and a transaction running; afterwards, neither an end
// event nor a port event may have been raised.
TEST(MBProps, DestroyingWhileOpenRaisesNoEvent)
{
    int events = 0;
    TMBTestAccess::Wire wire;
    {
        TMB mb;
        mb.SetMBMode(modeMaster);
        mb.OnMBMasterEndOfEvent = [&](TMBStatus, QString) { ++events; };
        mb.OnMBPortOpenedOrClosed = [&](bool) { ++events; };
        TMBTestAccess::OpenOnLine(mb, wire);
        ASSERT_TRUE(mb.MBPortOpen());
        // The counter is reset because the open itself raises OnMBPortOpenedOrClosed(true); only
        // events from the request and the destruction count.
        events = 0;
        mb.MBSendRequest(0); // a transaction is running
    }
    // Both handlers capture events by reference, and it outlives the TMB, so zero here covers
    // everything the destruction did.
    EXPECT_EQ(events, 0);
}

// Five answer ticks during a running ASCII-master request, then a close, must not raise
// OnMBUserTimeOut even once.
TEST(MBProps, UserTimeOutIsNeverRaised)
{
    Link link(modeASCIIMaster);
    int raised = 0;
    link.mb.OnMBUserTimeOut = [&] { ++raised; };
    link.mb.MBSendRequest(0);
    for (int i = 0; i < 5; ++i)
        TMBTestAccess::AnswerTick(link.mb);
    TMBTestAccess::Close(link.mb);
    EXPECT_EQ(raised, 0);
}

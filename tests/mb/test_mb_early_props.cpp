// Properties of the earlier edition's TMB beside the current one: constructor
// values, the checking setters, the modes with their captions, the line rate,
// the earlier window's MB1, destruction.
#include <gtest/gtest.h>

#include "ComboBox.h"
#include "EarlyMBForm.h"
#include "Label.h"
#include "ListBox.h"
#include "ProgressBar.h"
#include "early_mb_test_access.h"

using namespace mbtest;
using EarlyAccess = early::TEarlyMBTestAccess;

// Reads every property of a freshly constructed earlier component before any event runs, so these
// are the constructor's values and not the ones the first tick applies.
TEST(EarlyMBProps, ConstructorValues)
{
    early::TEarlyMB mb;
    EXPECT_EQ(mb.MBMode(), early::TEarlyMBMode::modeMaster);
    EXPECT_EQ(mb.MBBaud(), baud009600);
    // The live state and the status of the last transaction are separate properties: the live
    // state starts at Port Error because no port is open, while the transaction status starts at
    // OK.
    EXPECT_EQ(mb.MBStatusNow(), stnPortError);
    EXPECT_EQ(mb.MBStatusNowString(), QStringLiteral("Port Error"));
    EXPECT_EQ(mb.MBStatus(), early::TEarlyMBStatus::stOK);
    EXPECT_EQ(mb.MBStatusString(), QStringLiteral("OK"));
    // Busy reads true while the port is closed; the modes test below shows that an open master is
    // the only case that reads not busy.
    EXPECT_TRUE(mb.MBBusy());
    EXPECT_FALSE(mb.MBPortOpen());
    // The caption carries the component's own date. The slave version properties below happen to
    // match it here, but the modes test shows the caption does not follow them.
    EXPECT_EQ(mb.title(), QStringLiteral("MB Master V2013-06-18"));
    // Size, minimum and maximum are all 157 by 171, so the widget cannot be resized; the loaded
    // MB1 below has a different fixed height.
    EXPECT_EQ(mb.size(), QSize(157, 171));
    EXPECT_EQ(mb.minimumSize(), QSize(157, 171));
    EXPECT_EQ(mb.maximumSize(), QSize(157, 171));
    EXPECT_EQ(mb.Port(), QStringLiteral("COM1"));
    EXPECT_EQ(mb.WinQSizeIn(), 8192u);
    EXPECT_EQ(mb.WinQSizeOut(), 8192u);
    EXPECT_EQ(mb.MBSlaveName(), QStringLiteral("MB Slave On PC"));
    EXPECT_EQ(mb.MBSlaveVerYear(), 2013);
    EXPECT_EQ(mb.MBSlaveVerMonth(), 6);
    EXPECT_EQ(mb.MBSlaveVerDay(), 18);
    EXPECT_EQ(mb.MBSlaveOwnAddress(), 1);
    EXPECT_EQ(mb.MBSlaveID(), 0);
    EXPECT_EQ(mb.MBLastUsedPort(), QString());
    EXPECT_FALSE(mb.MBMasterQueryMode());
    EXPECT_EQ(mb.MBMasterAddressToSlave(), 1);
    EXPECT_EQ(mb.MBMasterIDToSlave(), 0);
    EXPECT_EQ(mb.MBMasterCommandToSlave(), 0);
    EXPECT_EQ(mb.MBSlaveErrorCode(), 0);
    // Both data indices start at 1, the first data position; the frame tests show that position 1
    // lies one byte past the mode's data offset.
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 1);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 1);
    EXPECT_EQ(mb.MBReceivedDataNumber(), 0);
    EXPECT_EQ(mb.MBDataNumberToSend(), 0);
    EXPECT_EQ(mb.MBMasterTryNumber(), 0);
    EXPECT_EQ(mb.MBMasterTryNumberMax(), 0);
    EXPECT_EQ(mb.MBNumberOfTxFrames(), 0u);
    EXPECT_EQ(mb.MBNumberOfRxFrames(), 0u);
    // The master waits 1000 and tries up to 5 times; 5 is also what the current setter returns for
    // the out-of-range writes in the clamping test.
    EXPECT_EQ(mb.MBMasterTimeOut(), 1000);
    EXPECT_EQ(mb.MBMasterMaxTryNumber(), 5);
    EXPECT_EQ(mb.MBSlaveDelayTime(), 0);
    EXPECT_EQ(mb.MBReminder(), 0);
    EXPECT_EQ(mb.MBNumberOfReceivedBytes(), 0);
    EXPECT_FALSE(mb.MBRxBufferFull());
    EXPECT_EQ(mb.MBCalculatedTimeOfSending(), 0);
    // Probing on startup is on by default, which is why the tests that fire the tick by hand
    // switch it off first.
    EXPECT_TRUE(mb.MBRefreshListOnStartup());
    EXPECT_EQ(mb.MBStopByteInStringMode(), 0);
    EXPECT_FALSE(mb.MBThereWasOpenEvent());
    EXPECT_EQ(mb.MBSpeed(), 0u);
    EXPECT_EQ(mb.MBSpeedMax(), 0u);
    // The constructor applies no mode: the status lamp and the counters are
    // as created.
    EXPECT_EQ(mb.StatusLamp()->BrushColor(), clBtnFace);
    EXPECT_EQ(mb.TxFramesCaption()->Caption(), QStringLiteral("Tx frames:"));
    // The one-second timer is running and its first tick is still pending. The mode is applied
    // only when that tick fires, so nothing read above reflects a change of mode.
    EXPECT_TRUE(EarlyAccess::SecondTimer(mb)->Enabled());
    EXPECT_TRUE(EarlyAccess::FirstTick(mb));
}

// The fields of the link engine that no property shows stand at the values
// of each version's own start, read before any event has been processed (so
// before the first one-second tick, which applies the mode): the current
// version puts its data behind the header of its default mode, the ASCII
// request (data offset 3), the earlier one behind the binary header (2).
TEST(MBBothProps, TheEngineStartsAtEachVersionsOwnValues)
{
    // Both components are built side by side and read at once, before the event loop gets a turn.
    TMB current;
    early::TEarlyMB earlier;
    // Guards the premise: if the tick had run, the mode it applies would already have moved the
    // data offset and the rate.
    ASSERT_TRUE(TMBTestAccess::FirstTick(current));
    ASSERT_TRUE(EarlyAccess::FirstTick(earlier));
    // The fields both versions share at construction: 8 data bits, everything else zero, false or
    // off, and no frames counted. Only the rate and the data offset are patched per version below.
    const TMBEngineFields common{.bitRate = 0,
                                 .byteSize = 8,
                                 .parity = 0,
                                 .stopBits = 0,
                                 .dataOffset = 0,
                                 .portActive = false,
                                 .framesZero = true,
                                 .pendingNibble = 0,
                                 .lastWireByte = 0,
                                 .stringArmed = false,
                                 .answerTimerOn = false,
                                 .delayTimerOn = false,
                                 .startTimerOn = false};
    TMBEngineFields expected = common;
    expected.bitRate = 115200;
    expected.dataOffset = 3;
    EXPECT_EQ(TMBTestAccess::EngineFields(current), expected);
    // Reset from the common set and not from the current's expectation, so the current's 115200
    // and offset 3 cannot leak into the earlier check.
    expected = common;
    expected.bitRate = 9600;
    expected.dataOffset = 2;
    EXPECT_EQ(EarlyAccess::EngineFields(earlier), expected);
}

// Feeds out-of-range and in-range values to the checking setters of both versions and compares
// what each reads back, row by row.
TEST(MBBothProps, CheckingSettersClamp)
{
    // The same write on either version; -1 marks a property the current
    // version does not have.
    struct Case {
        const char* property;
        // Worked rows: a try number of 0 reads back 1 in both. 9 reads 5 in the current but stays
        // 9 in the earlier, which caps 150 at 100. An own address of 16 stays 16 in the current
        // but reads 15 in the earlier. The version date is held to 2000..2100, months to 1..12 and
        // days to 1..31.
        int in, current, earlier;
    } cases[] = {
        {"MBMasterMaxTryNumber", 0, 1, 1},     {"MBMasterMaxTryNumber", 9, 5, 9},
        {"MBMasterMaxTryNumber", 150, 5, 100}, {"MBSlaveOwnAddress", 0, 1, 1},
        {"MBSlaveOwnAddress", 16, 16, 15},     {"MBSlaveOwnAddress", 255, 255, 15},
        {"MBSlaveVerYear", 1999, -1, 2000},    {"MBSlaveVerYear", 2101, -1, 2100},
        {"MBSlaveVerYear", 2014, -1, 2014},    {"MBSlaveVerMonth", 0, -1, 1},
        {"MBSlaveVerMonth", 13, -1, 12},       {"MBSlaveVerDay", 0, -1, 1},
        {"MBSlaveVerDay", 32, -1, 31},
    };
    // Dispatches on the property name for either type. The version-date branch is compiled only
    // for a type that has SetMBSlaveVerYear; any other type returns -1 for those rows.
    const auto write = [](auto& mb, const QByteArray& name, int v) -> int {
        if (name == "MBMasterMaxTryNumber") {
            // Inputs are cast to the setter's width. Every input in the table fits in a byte
            // except the years, which go through a 16-bit cast.
            mb.SetMBMasterMaxTryNumber(uint8_t(v));
            return mb.MBMasterMaxTryNumber();
        }
        if (name == "MBSlaveOwnAddress") {
            mb.SetMBSlaveOwnAddress(uint8_t(v));
            return mb.MBSlaveOwnAddress();
        }
        if constexpr (requires { mb.SetMBSlaveVerYear(0); }) {
            if (name == "MBSlaveVerYear") {
                mb.SetMBSlaveVerYear(uint16_t(v));
                return mb.MBSlaveVerYear();
            }
            if (name == "MBSlaveVerMonth") {
                mb.SetMBSlaveVerMonth(uint8_t(v));
                return mb.MBSlaveVerMonth();
            }
            // Whatever name is left in this branch is taken as the day, the only other version
            // property in the table.
            mb.SetMBSlaveVerDay(uint8_t(v));
            return mb.MBSlaveVerDay();
        }
        return -1;
    };
    TMB current;
    early::TEarlyMB earlier;
    // The same two components serve every row, so each row starts from whatever the previous row
    // left behind.
    for (const Case& c : cases) {
        EXPECT_EQ(write(current, c.property, c.in), c.current) << c.property << " := " << c.in;
        EXPECT_EQ(write(earlier, c.property, c.in), c.earlier) << c.property << " := " << c.in;
    }

    // The address to the slave: above 15 in every mode of the earlier
    // version, 0 (broadcast) kept.
    for (early::TEarlyMBMode mode :
         {early::TEarlyMBMode::modeMaster, early::TEarlyMBMode::modeSlave, early::TEarlyMBMode::modeDiagnostic, early::TEarlyMBMode::modeByte, early::TEarlyMBMode::modeString}) {
        // The mode is set before each write, so the cap of 15 is checked in all five earlier modes
        // and not just the one the component happens to be in.
        earlier.SetMBMode(mode);
        earlier.SetMBMasterAddressToSlave(200);
        EXPECT_EQ(earlier.MBMasterAddressToSlave(), 15) << int(mode);
        earlier.SetMBMasterAddressToSlave(0);
        EXPECT_EQ(earlier.MBMasterAddressToSlave(), 0) << int(mode);
    }
    // The current version keeps 200 in its ASCII master mode, where the frame tests show the
    // address goes out as a whole byte.
    current.SetMBMode(modeASCIIMaster);
    current.SetMBMasterAddressToSlave(200);
    EXPECT_EQ(current.MBMasterAddressToSlave(), 200);
}

// Switches both versions through the five modes they share and compares captions, the earlier's
// counter captions, the live state, busy and the try bars.
TEST(MBBothProps, ModesCaptionsAndOrdinals)
{
    struct Case {
        TMBMode current;
        early::TEarlyMBMode earlier;
        const char *currentCaption, *earlierCaption, *txCaption, *rxCaption;
        TMBStatusNow now;
    } cases[] = {
        {modeMaster, early::TEarlyMBMode::modeMaster, "Master v2017.01.23.", "MB Master V2013-06-18", "Tx frames:", "Rx frames:",
         stnReady},
        {modeSlave, early::TEarlyMBMode::modeSlave, "Slave v2017.01.23.", "MB Slave V2013-06-18", "Tx frames:", "Rx frames:",
         stnWaitingForCommand},
        {modeDiagnostic, early::TEarlyMBMode::modeDiagnostic, "Diagnostic v2017.01.23.", "MB Diagnostic V2013-06-18",
         "Tx frames:", "Rx frames:", stnReady},
        {modeByte, early::TEarlyMBMode::modeByte, "Byte Mode v2017.01.23.", "MB Byte Mode V2013-06-18", "Tx Bytes:", "Rx Bytes:",
         stnReady},
        {modeString, early::TEarlyMBMode::modeString, "String Mode v2017.01.23.", "MB String Mode V2013-06-18", "Tx strings:",
         "Rx strings:", stnReady},
    };
    // The earlier ordinals: no ASCII modes between slave and diagnostic.
    EXPECT_EQ(int(early::TEarlyMBMode::modeDiagnostic), 2);
    EXPECT_EQ(int(early::TEarlyMBMode::modeByte), 3);
    EXPECT_EQ(int(early::TEarlyMBMode::modeString), 4);
    EXPECT_EQ(int(modeDiagnostic), 4);

    TMB current;
    // A second earlier component on an open link, switched alongside the closed one, shows busy
    // and the try bars with a port open.
    EarlyLink open(early::TEarlyMBMode::modeMaster);
    early::TEarlyMB earlier;
    earlier.SetMBSlaveVerYear(2020); // the caption shows the component's date, not this one
    // Starting from string mode matters because setting the mode that is already current behaves
    // differently, as the next test shows.
    earlier.SetMBMode(early::TEarlyMBMode::modeString); // every row below is a change of mode
    for (const Case& c : cases) {
        current.SetMBMode(c.current);
        earlier.SetMBMode(c.earlier);
        EXPECT_EQ(current.title(), QString::fromLatin1(c.currentCaption));
        EXPECT_EQ(earlier.title(), QString::fromLatin1(c.earlierCaption));
        // The counter captions name frames, bytes or strings by mode: "Tx Bytes:" in byte mode and
        // "Tx strings:" in string mode.
        EXPECT_EQ(earlier.TxFramesCaption()->Caption(), QString::fromLatin1(c.txCaption));
        EXPECT_EQ(earlier.RxFramesCaption()->Caption(), QString::fromLatin1(c.rxCaption));
        // Even with the port closed, the live state here depends only on the mode: waiting for a
        // command in slave mode, Ready in the other four.
        EXPECT_EQ(earlier.MBStatusNow(), c.now) << c.earlierCaption;
        EXPECT_TRUE(earlier.MBBusy()); // closed port
        const bool master = c.earlier == early::TEarlyMBMode::modeMaster;
        // The try bars follow the mode whatever the port does.
        EXPECT_EQ(!earlier.TryBar()->isHidden(), master) << c.earlierCaption;
        EXPECT_EQ(!earlier.TryMaxBar()->isHidden(), master) << c.earlierCaption;
        // With the port open, busy is the reverse of master: only the open master reads not busy.
        open.mb.SetMBMode(c.earlier);
        EXPECT_EQ(open.mb.MBBusy(), !master) << c.earlierCaption;
        EXPECT_EQ(!open.mb.TryBar()->isHidden(), master) << c.earlierCaption;
    }
    earlier.SetMBMode(early::TEarlyMBMode(5)); // not a mode: nothing is read past the table
    // The invalid ordinal is refused, and the mode stays at the last row's, string mode.
    EXPECT_EQ(earlier.MBMode(), early::TEarlyMBMode::modeString);
}

// Compares setting the same mode again with a real change of mode, on an open master that has
// completed one transaction.
TEST(EarlyMBProps, MasterToByteModeClearsAndTheSameModeClearsNothing)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    // One request out and one matching answer in leave one frame counted each way and a try
    // maximum of 1.
    link.mb.StartTransfer();
    EarlyAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    ASSERT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
    // A scribbled title shows that setting the same mode still rewrites the caption, while the
    // counters, the try maximum and the green lamp survive.
    link.mb.setTitle(QStringLiteral("x"));
    link.mb.SetMBMode(early::TEarlyMBMode::modeMaster);
    EXPECT_EQ(link.mb.title(), QStringLiteral("MB Master V2013-06-18"));
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u);
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
    EXPECT_EQ(link.mb.MBMasterTryNumberMax(), 1);
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clLime);

    QList<bool> busy;
    // Records busy changes from here on, so only the change to byte mode is seen.
    link.mb.OnMBBusyChanged = [&](bool b) { busy << b; };
    link.mb.SetMBMode(early::TEarlyMBMode::modeByte);
    EXPECT_EQ(link.mb.title(), QStringLiteral("MB Byte Mode V2013-06-18"));
    EXPECT_TRUE(link.mb.TryBar()->isHidden());
    EXPECT_TRUE(link.mb.TryMaxBar()->isHidden());
    // Exactly one busy notification, carrying true, since byte mode reads busy with an open port.
    EXPECT_EQ(busy, QList<bool>{true});
    EXPECT_EQ(link.mb.TxFramesCaption()->Caption(), QStringLiteral("Tx Bytes:"));
    EXPECT_EQ(link.mb.RxFramesCaption()->Caption(), QStringLiteral("Rx Bytes:"));
    EXPECT_EQ(link.mb.TxFramesLabel()->Caption(), QStringLiteral("0"));
    EXPECT_EQ(link.mb.RxFramesLabel()->Caption(), QStringLiteral("0"));
    // The real change clears the frame counters, the try maximum and both counter labels, and the
    // status returns to OK.
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 0u);
    EXPECT_EQ(link.mb.MBMasterTryNumberMax(), 0);
    EXPECT_EQ(link.mb.MBStatus(), early::TEarlyMBStatus::stOK);
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clBtnFace); // the indicators are reset after it
    EXPECT_EQ(link.mb.PortShape()->BrushColor(), clBtnFace);  // also while open
    // The port itself stays open through the change.
    EXPECT_TRUE(link.mb.MBPortOpen());
}

// Drives the line rate both ways: from the property into the combo box, and from a pick in the
// combo box back into the property.
TEST(EarlyMBProps, LineRate)
{
    early::TEarlyMB mb;
    mb.SetMBRefreshListOnStartup(false); // nothing of the machine is probed
    EarlyAccess::SecondTimer(mb)->Fire(); // the combo box gets its entries
    mb.SetMBBaud(baud128000);
    EXPECT_EQ(mb.MBBaud(), baud128000);
    // The combo entry index equals the enum's ordinal, so the list is in enum order.
    EXPECT_EQ(mb.BaudCombo()->ItemIndex(), int(baud128000));
    mb.SetMBBaud(TMBBaud(99)); // outside the table: 9600, no entry selected
    EXPECT_EQ(mb.MBBaud(), baud009600);
    EXPECT_EQ(mb.BaudCombo()->ItemIndex(), -1);
    // A pick in the combo box writes straight through to the property.
    mb.BaudCombo()->Pick(int(baud057600));
    EXPECT_EQ(mb.MBBaud(), baud057600);
}

// Loads MB1 into a parent widget from the earlier window's stored form and checks that the stored
// values override the constructor's.
TEST(EarlyMBProps, MB1AsTheEarlierWindowLoadsIt)
{
    QWidget window;
    early::TEarlyMB* mb = early::LoadMB(&window, early::MB1Form());
    int events = 0;
    mb->OnMBMasterEndOfEvent = [&](early::TEarlyMBStatus, QString) { ++events; };
    mb->OnMBPortOpenedOrClosed = [&](bool) { ++events; };
    EXPECT_EQ(mb->objectName(), QStringLiteral("MB1"));
    // The stored height is 185, not the constructed 171, and it is fixed again through the minimum
    // and maximum.
    EXPECT_EQ(mb->geometry(), QRect(8, 8, 157, 185));
    EXPECT_EQ(mb->minimumSize(), QSize(157, 185));
    EXPECT_EQ(mb->maximumSize(), QSize(157, 185));
    EXPECT_EQ(mb->title(), QStringLiteral("MB Master V2013-06-18"));
    EXPECT_EQ(mb->MBMode(), early::TEarlyMBMode::modeMaster);
    // Rate and version date come from the form: 115200 and 2013-03-22 instead of 9600 and
    // 2013-06-18.
    EXPECT_EQ(mb->MBBaud(), baud115200);
    EXPECT_EQ(mb->MBSlaveVerYear(), 2013);
    EXPECT_EQ(mb->MBSlaveVerMonth(), 3);
    EXPECT_EQ(mb->MBSlaveVerDay(), 22);
    EXPECT_EQ(mb->MBSlaveName(), QStringLiteral("MB Slave On PC"));
    // The stored modeMaster is the constructor's: SetMBMode runs without
    // ModeChanged, so the live state and the lamp are still as constructed.
    EXPECT_TRUE(mb->MBBusy());
    EXPECT_EQ(mb->MBStatusNow(), stnPortError);
    EXPECT_EQ(mb->StatusLamp()->BrushColor(), clBtnFace);
    // The try bars are visible, as after construction in master mode.
    EXPECT_FALSE(mb->TryBar()->isHidden());

    // The first tick: the combo box, and no probing here.
    mb->SetMBRefreshListOnStartup(false);
    // Firing the tick by hand fills the combo box with 21 rates starting at 75 baud, with the
    // loaded 115200 selected by its ordinal.
    EarlyAccess::SecondTimer(*mb)->Fire();
    EXPECT_EQ(mb->BaudCombo()->Count(), 21);
    EXPECT_EQ(mb->BaudCombo()->Item(0), QStringLiteral("75 baud"));
    EXPECT_EQ(mb->BaudCombo()->ItemIndex(), int(baud115200));
    EXPECT_TRUE(mb->BaudCombo()->Enabled());
    EXPECT_TRUE(mb->BaudCombo()->Visible());
    // Neither loading nor the first tick raised an end-of-transaction or port event.
    EXPECT_EQ(events, 0);
}

// Destroys an open component in the middle of a transaction and counts the end-of-transaction and
// port events it raises during destruction.
TEST(EarlyMBProps, DestroyingWhileOpenRaisesNoEvent)
{
    int events = 0;
    {
        EarlyLink link(early::TEarlyMBMode::modeMaster);
        link.mb.OnMBMasterEndOfEvent = [&](early::TEarlyMBStatus, QString) { ++events; };
        link.mb.OnMBPortOpenedOrClosed = [&](bool) { ++events; };
        link.mb.StartTransfer(); // a transaction is running
    }
    // The scope has closed, so the component is gone, and none of the counted handlers ran.
    EXPECT_EQ(events, 0);
}

// Creating an earlier-edition link component from a form description, as a
// form does when it loads: the group box part first (size limits, position
// and size, caption), then every published property through its setter in
// declaration order. This version declares no defaults, so a description
// holds them all; the member values below are the constructor's. Bind the
// events after loading, as a form does.
//
// Loading MBMode runs SetMBMode: the caption, the try bars and MBBusy follow
// the mode (the constructor's modeMaster runs no ModeChanged). Loading MBBaud
// replaces the constructor's 9600 bit/s.
#pragma once

#include "EarlyMB.h"

#include <QRect>
#include <QString>

namespace early {

struct TMBForm {
    QString Name;
    // Group box part.
    int MinWidth = 157, MinHeight = 171, MaxWidth = 157, MaxHeight = 171;
    QRect Bounds{0, 0, 157, 171};
    QString Caption = QStringLiteral("MB Master V2013-06-18");
    int TabOrder = 0; // the owner orders the focus chain
    // The component's own, in declaration order.
    QString Port = QStringLiteral("COM1");
    uint32_t WinQSizeIn = 8192;
    uint32_t WinQSizeOut = 8192;
    TEarlyMBMode MBMode = TEarlyMBMode::modeMaster;
    uint8_t MBSlaveOwnAddress = 1;
    TMBBaud MBBaud = baud009600;
    uint8_t MBSlaveID = 0;
    uint16_t MBSlaveVerYear = 2013;
    uint8_t MBSlaveVerMonth = 6;
    uint8_t MBSlaveVerDay = 18;
    QString MBSlaveName = QStringLiteral("MB Slave On PC");
    QString MBLastUsedPort;
    bool MBMasterQueryMode = false;
    uint8_t MBMasterAddressToSlave = 1;
    uint8_t MBMasterIDToSlave = 0;
    uint8_t MBMasterCommandToSlave = 0;
    uint8_t MBSlaveErrorCode = 0;
    uint16_t MBMBTXDataBufferIndex = 1;
    uint16_t MBMBRXDataBufferIndex = 1;
    uint16_t MBDataNumberToSend = 0;
    uint16_t MBMasterTimeOut = 1000;
    uint8_t MBMasterMaxTryNumber = 5;
    uint16_t MBSlaveDelayTime = 0;
    uint16_t MBReminder = 0;
    bool MBRefreshListOnStartup = true;
    uint8_t MBStopByteInStringMode = 0;
    bool MBThereWasOpenEvent = false;
};

TEarlyMB* LoadMB(QWidget* parent, const TMBForm& form);

// The earlier main window's MB1: 8, 8, 157 x 185 with that size as both
// limits, tab order 2, the window's version date 2013-03-22 in the identify
// answer, 115200 bit/s; everything else as constructed. Its MBLastUsedPort is
// a design-time name that the window replaces from its settings file.
TMBForm MB1Form();

} // namespace early

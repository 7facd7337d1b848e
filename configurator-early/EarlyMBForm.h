// Creating an earlier-edition link component from a form description, as a
// form does when it loads: the group box part first (size limits, position
// and size, caption), then every published property through its setter in
// declaration order. This version declares no defaults, so a description
// holds them all: a property left empty below is loaded with the value the
// constructor gave it. Bind the events after loading, as a form does.
//
// Loading MBMode runs SetMBMode: the caption, the try bars and MBBusy follow
// the mode (the constructor's modeMaster runs no ModeChanged). Loading MBBaud
// replaces the constructor's 9600 bit/s.
#pragma once

#include "EarlyMB.h"

#include <QRect>
#include <QString>
#include <optional>

namespace early {

struct TMBForm {
    QString Name;
    // Group box part.
    int MinWidth = 157, MinHeight = 171, MaxWidth = 157, MaxHeight = 171;
    QRect Bounds{0, 0, 157, 171};
    QString Caption = QStringLiteral("MB Master V2013-06-18");
    int TabOrder = 0; // the owner orders the focus chain
    // The component's own, in declaration order. This version stores every
    // property; one left empty here is stored with the value the constructor
    // gives it, and is applied through its setter all the same.
    std::optional<QString> Port{};
    std::optional<uint32_t> WinQSizeIn{};
    std::optional<uint32_t> WinQSizeOut{};
    std::optional<TEarlyMBMode> MBMode{};
    std::optional<uint8_t> MBSlaveOwnAddress{};
    std::optional<TMBBaud> MBBaud{};
    std::optional<uint8_t> MBSlaveID{};
    std::optional<uint16_t> MBSlaveVerYear{};
    std::optional<uint8_t> MBSlaveVerMonth{};
    std::optional<uint8_t> MBSlaveVerDay{};
    std::optional<QString> MBSlaveName{};
    std::optional<QString> MBLastUsedPort{};
    std::optional<bool> MBMasterQueryMode{};
    std::optional<uint8_t> MBMasterAddressToSlave{};
    std::optional<uint8_t> MBMasterIDToSlave{};
    std::optional<uint8_t> MBMasterCommandToSlave{};
    std::optional<uint8_t> MBSlaveErrorCode{};
    std::optional<uint16_t> MBMBTXDataBufferIndex{};
    std::optional<uint16_t> MBMBRXDataBufferIndex{};
    std::optional<uint16_t> MBDataNumberToSend{};
    std::optional<uint16_t> MBMasterTimeOut{};
    std::optional<uint8_t> MBMasterMaxTryNumber{};
    std::optional<uint16_t> MBSlaveDelayTime{};
    std::optional<uint16_t> MBReminder{};
    std::optional<bool> MBRefreshListOnStartup{};
    std::optional<uint8_t> MBStopByteInStringMode{};
    std::optional<bool> MBThereWasOpenEvent{};
};

TEarlyMB* LoadMB(QWidget* parent, const TMBForm& form);

// The earlier main window's MB1: 8, 8, 157 x 185 with that size as both
// limits, tab order 2, the window's version date 2013-03-22 in the identify
// answer, 115200 bit/s; everything else as constructed. Its MBLastUsedPort is
// a design-time name that the window replaces from its settings file.
TMBForm MB1Form();

} // namespace early

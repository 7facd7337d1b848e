/*
 * Turns a TMBForm into a live TEarlyMB. LoadMB creates the component under the parent and applies
 * the stored name, size limits, bounds and caption. It then passes every property to its setter,
 * so setter side effects, such as SetMBMode's title and busy flag, run just as on a form load.
 * MB1Form supplies the description the earlier main window loads.
 */
#include "EarlyMBForm.h"

namespace early {

TEarlyMB* LoadMB(QWidget* parent, const TMBForm& form)
{
    auto* mb = new TEarlyMB(parent);
    // An empty name keeps whatever object name the constructor gave.
    if (!form.Name.isEmpty())
        mb->setObjectName(form.Name);
    // The maximum first: the constructor's 157 x 171 limits must not cut a
    // larger stored minimum or size.
    mb->setMaximumSize(form.MaxWidth, form.MaxHeight);
    mb->setMinimumSize(form.MinWidth, form.MinHeight);
    // Bounds come after both limits, so Qt clamps a stored size that lies outside them; MB1's 157
    // x 185 equals both of its limits.
    mb->setGeometry(form.Bounds);
    // For any of the five modes, SetMBMode below overwrites this title with the mode's caption and
    // the date, so the stored caption does not survive loading.
    mb->setTitle(form.Caption);

    // value_or with the getter sends even an empty entry through its setter, with the current
    // value.
    mb->SetPort(form.Port.value_or(mb->Port()));
    mb->SetWinQSizeIn(form.WinQSizeIn.value_or(mb->WinQSizeIn()));
    mb->SetWinQSizeOut(form.WinQSizeOut.value_or(mb->WinQSizeOut()));
    // The mode is applied before MBBaud and the date fields; its ModeChanged runs only if the
    // loaded mode differs from the constructor's.
    mb->SetMBMode(form.MBMode.value_or(mb->MBMode()));
    mb->SetMBSlaveOwnAddress(form.MBSlaveOwnAddress.value_or(mb->MBSlaveOwnAddress()));
    mb->SetMBBaud(form.MBBaud.value_or(mb->MBBaud()));
    mb->SetMBSlaveID(form.MBSlaveID.value_or(mb->MBSlaveID()));
    mb->SetMBSlaveVerYear(form.MBSlaveVerYear.value_or(mb->MBSlaveVerYear()));
    mb->SetMBSlaveVerMonth(form.MBSlaveVerMonth.value_or(mb->MBSlaveVerMonth()));
    mb->SetMBSlaveVerDay(form.MBSlaveVerDay.value_or(mb->MBSlaveVerDay()));
    mb->SetMBSlaveName(form.MBSlaveName.value_or(mb->MBSlaveName()));
    mb->SetMBLastUsedPort(form.MBLastUsedPort.value_or(mb->MBLastUsedPort()));
    mb->SetMBMasterQueryMode(form.MBMasterQueryMode.value_or(mb->MBMasterQueryMode()));
    mb->SetMBMasterAddressToSlave(form.MBMasterAddressToSlave.value_or(mb->MBMasterAddressToSlave()));
    mb->SetMBMasterIDToSlave(form.MBMasterIDToSlave.value_or(mb->MBMasterIDToSlave()));
    mb->SetMBMasterCommandToSlave(form.MBMasterCommandToSlave.value_or(mb->MBMasterCommandToSlave()));
    mb->SetMBSlaveErrorCode(form.MBSlaveErrorCode.value_or(mb->MBSlaveErrorCode()));
    mb->SetMBMBTXDataBufferIndex(form.MBMBTXDataBufferIndex.value_or(mb->MBMBTXDataBufferIndex()));
    mb->SetMBMBRXDataBufferIndex(form.MBMBRXDataBufferIndex.value_or(mb->MBMBRXDataBufferIndex()));
    mb->SetMBDataNumberToSend(form.MBDataNumberToSend.value_or(mb->MBDataNumberToSend()));
    mb->SetMBMasterTimeOut(form.MBMasterTimeOut.value_or(mb->MBMasterTimeOut()));
    mb->SetMBMasterMaxTryNumber(form.MBMasterMaxTryNumber.value_or(mb->MBMasterMaxTryNumber()));
    mb->SetMBSlaveDelayTime(form.MBSlaveDelayTime.value_or(mb->MBSlaveDelayTime()));
    mb->SetMBReminder(form.MBReminder.value_or(mb->MBReminder()));
    mb->SetMBRefreshListOnStartup(form.MBRefreshListOnStartup.value_or(mb->MBRefreshListOnStartup()));
    mb->SetMBStopByteInStringMode(form.MBStopByteInStringMode.value_or(mb->MBStopByteInStringMode()));
    // This is the last setter, so the events that are bound after loading see none of these calls.
    mb->SetMBThereWasOpenEvent(form.MBThereWasOpenEvent.value_or(mb->MBThereWasOpenEvent()));
    return mb;
}

TMBForm MB1Form()
{
    // Fields left untouched keep TMBForm's defaults: empty optionals and the default caption,
    // which SetMBMode replaces.
    TMBForm f;
    f.Name = QStringLiteral("MB1");
    // Equal minimum and maximum fix the box's size; the height is 185, not the default 171.
    f.MinWidth = f.MaxWidth = 157;
    f.MinHeight = f.MaxHeight = 185;
    f.Bounds = QRect(8, 8, 157, 185);
    // LoadMB never reads TabOrder; only the owner uses it.
    f.TabOrder = 2;
    f.MBBaud = baud115200;
    // This date differs from the component's own 2013-06-18, which is the first date of the
    // identify answer; these three values are the second.
    f.MBSlaveVerYear = 2013;
    f.MBSlaveVerMonth = 3;
    f.MBSlaveVerDay = 22;
    f.MBLastUsedPort = QStringLiteral("COM1");
    return f;
}

} // namespace early

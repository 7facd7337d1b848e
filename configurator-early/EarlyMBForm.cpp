#include "EarlyMBForm.h"

namespace early {

TEarlyMB* LoadMB(QWidget* parent, const TMBForm& form)
{
    auto* mb = new TEarlyMB(parent);
    if (!form.Name.isEmpty())
        mb->setObjectName(form.Name);
    // The maximum first: the constructor's 157 x 171 limits must not cut a
    // larger stored minimum or size.
    mb->setMaximumSize(form.MaxWidth, form.MaxHeight);
    mb->setMinimumSize(form.MinWidth, form.MinHeight);
    mb->setGeometry(form.Bounds);
    mb->setTitle(form.Caption);

    mb->SetPort(form.Port);
    mb->SetWinQSizeIn(form.WinQSizeIn);
    mb->SetWinQSizeOut(form.WinQSizeOut);
    mb->SetMBMode(form.MBMode);
    mb->SetMBSlaveOwnAddress(form.MBSlaveOwnAddress);
    mb->SetMBBaud(form.MBBaud);
    mb->SetMBSlaveID(form.MBSlaveID);
    mb->SetMBSlaveVerYear(form.MBSlaveVerYear);
    mb->SetMBSlaveVerMonth(form.MBSlaveVerMonth);
    mb->SetMBSlaveVerDay(form.MBSlaveVerDay);
    mb->SetMBSlaveName(form.MBSlaveName);
    mb->SetMBLastUsedPort(form.MBLastUsedPort);
    mb->SetMBMasterQueryMode(form.MBMasterQueryMode);
    mb->SetMBMasterAddressToSlave(form.MBMasterAddressToSlave);
    mb->SetMBMasterIDToSlave(form.MBMasterIDToSlave);
    mb->SetMBMasterCommandToSlave(form.MBMasterCommandToSlave);
    mb->SetMBSlaveErrorCode(form.MBSlaveErrorCode);
    mb->SetMBMBTXDataBufferIndex(form.MBMBTXDataBufferIndex);
    mb->SetMBMBRXDataBufferIndex(form.MBMBRXDataBufferIndex);
    mb->SetMBDataNumberToSend(form.MBDataNumberToSend);
    mb->SetMBMasterTimeOut(form.MBMasterTimeOut);
    mb->SetMBMasterMaxTryNumber(form.MBMasterMaxTryNumber);
    mb->SetMBSlaveDelayTime(form.MBSlaveDelayTime);
    mb->SetMBReminder(form.MBReminder);
    mb->SetMBRefreshListOnStartup(form.MBRefreshListOnStartup);
    mb->SetMBStopByteInStringMode(form.MBStopByteInStringMode);
    mb->SetMBThereWasOpenEvent(form.MBThereWasOpenEvent);
    return mb;
}

TMBForm MB1Form()
{
    TMBForm f;
    f.Name = QStringLiteral("MB1");
    f.MinWidth = f.MaxWidth = 157;
    f.MinHeight = f.MaxHeight = 185;
    f.Bounds = QRect(8, 8, 157, 185);
    f.TabOrder = 2;
    f.MBBaud = baud115200;
    f.MBSlaveVerYear = 2013;
    f.MBSlaveVerMonth = 3;
    f.MBSlaveVerDay = 22;
    f.MBLastUsedPort = QStringLiteral("COM1");
    return f;
}

} // namespace early

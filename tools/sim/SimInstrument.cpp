#include "SimInstrument.h"

#include "InstrumentCodes.h"

namespace qm4870sim {

static_assert(Simulator::kCommandOffset == 2, "CommandBits sits at request offset 2");
static_assert(Simulator::kAckOffset == 23, "AckBits sits at answer offset 23");

TInstrumentAnswer DefaultAnswer()
{
    TInstrumentAnswer a;
    a.FirmwareYear = 2017;
    a.FirmwareMonth = 3;
    a.FirmwareDay = 20;
    a.ADCRaw0 = 4194303;
    a.ADCRaw1 = -12345;
    a.ADCAvg0 = 4194000;
    a.ADCAvg1 = -12300;
    a.Ram1Source = 2;
    a.Ram2Source = 3;
    a.BoardId = 0;
    a.AckBits = 0;
    a.GainCH0 = 1;
    a.GainCH1 = 2;
    a.StatusFlags = 0;
    a.InputValue = 12.5f;
    a.InputRange = 6;
    a.InputType = kSignalTypeCurrent;
    a.OutputType = kSignalTypeCurrent;
    a.OutputFraction = 0.5f;
    a.WorkingMinutes = 1505;
    a.CalibrationYear = 2016;
    a.CalibrationMonth = 5;
    a.CalibrationDay = 9;
    a.Temperature = 25.0f;
    a.TemperatureMin = 18.5f;
    a.TemperatureMax = 31.0f;
    a.uADSamples = 10;
    a.ErrorNumber = 0;
    a.PWMValue = 32768;
    a.uDivider = 1;
    a.InputInitial = 4.0f;
    a.InputEnd = 20.0f;
    a.OutputInitial = 4.0f;
    a.OutputEnd = 20.0f;
    a.ScaleFraction = 0.53125f;  // 12.5 mA on 4..20 mA
    a.OutputError = 0.0f;
    a.uTypeOfInstrument = kInstrumentTypeAnalog;
    a.ModbusProtocol = 0;
    a.ModbusParity = 1;
    a.ModbusBaud = 2;
    a.ModbusAddress = 1;
    return a;
}

Bytes AnswerBytes(const TInstrumentAnswer& answer, TRecordEdition edition)
{
    return InstrumentAnswerToBytes(answer, edition);
}

void SetAnswer(Simulator& sim, const TInstrumentAnswer& answer, TRecordEdition edition)
{
    sim.SetAnswerData(AnswerBytes(answer, edition));
}

Reply AnswerReply(const TInstrumentAnswer& answer, TRecordEdition edition)
{
    return Reply::WithData(AnswerBytes(answer, edition));
}

std::optional<TInstrumentRequest> RequestRecord(const Request& request, TRecordEdition edition)
{
    if (request.command != 1 || request.data.size() != RequestSize(edition))
        return std::nullopt;
    return InstrumentRequestFromBytes(request.data, edition);
}

}  // namespace qm4870sim

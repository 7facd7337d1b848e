/*
 * Builds instrument answer records for the simulator and turns them into bytes, either as its
 * standing answer or as one scripted reply. SimulateMeasuringChain installs an answer shaper. For
 * each request and answer of a known record size, the shaper decodes both, passes them through
 * ForcedReadings and encodes the result again, so the averaged readings follow the gain and
 * divider the request forces. RequestRecord decodes logged requests back into records for checks.
 */
#include "SimInstrument.h"

#include "InstrumentCodes.h"

#include <algorithm>
#include <bit>

namespace qm4870sim {

// Acknowledging copies request byte 2 into answer byte 23 by raw position, so a change of either
// offset in Simulator stops the build here instead of silently misplacing the acknowledge byte.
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
    // (12.5 - 4) / (20 - 4) = 8.5 / 16 = 0.53125, which agrees with InputValue, InputInitial and
    // InputEnd above.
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
    // Explicit data skips both the shaper and the acknowledge byte in OnFrame, so this record goes
    // out byte for byte.
    return Reply::WithData(AnswerBytes(answer, edition));
}

namespace {

int32_t WithinFullScale(int64_t reading)
{
    // Clamping in 64 bits before narrowing keeps an amplified reading from wrapping in int32;
    // anything past plus or minus kADCFullScale is pinned to it.
    return static_cast<int32_t>(std::clamp<int64_t>(reading, -kADCFullScale, kADCFullScale));
}

}  // namespace

TInstrumentAnswer ForcedReadings(const TInstrumentAnswer& standing, const TInstrumentRequest& request)
{
    // Starting from a copy keeps every field the forces do not touch, including the channel that
    // is not forced.
    TInstrumentAnswer a = standing;
    const uint8_t gainForce = request.GainForce;
    // Only the low six bits pick the gain, and countr_zero takes the lowest one set: 0x06 gives
    // step 1, gain 2, mark 2000.
    const uint8_t gainBits = gainForce & 0x3F;
    if (!(gainForce & kForceActive) || gainBits == 0)
        return a;
    const int gainStep = std::countr_zero(gainBits);  // 0: Au = 1
    const int64_t gain = int64_t(1) << gainStep;
    const int64_t gainMark = 1000 * (gainStep + 1);
    if (gainForce & kGainForceChannelCH1) {
        int dividerStep = 0;  // 0: none, 1 minimum, 2 medium, 3 maximum
        if (request.DividerForce & kForceActive)
            dividerStep = std::min(1 + (request.DividerForce & 0x7F), 3);
        static constexpr int64_t kDivision[4] = {1, 2, 8, 32};
        // Worked case: ADCAvg1 = -12300, gain bit 2 (gain 4, mark 3000), divider bits 1 (step 2,
        // division 8) give -12300 * 4 / 8 + 3000 + 200 = -2950; the division truncates toward
        // zero.
        a.ADCAvg1 = WithinFullScale(int64_t(standing.ADCAvg1) * gain / kDivision[dividerStep] + gainMark +
                                    100 * dividerStep);
    } else {
        a.ADCAvg0 = WithinFullScale(int64_t(standing.ADCAvg0) * gain + gainMark);
    }
    return a;
}

void SimulateMeasuringChain(Simulator& sim, bool on)
{
    if (!on) {
        // An empty function switches shaping off in the simulator.
        sim.SetAnswerShaper({});
        return;
    }
    sim.SetAnswerShaper([](const Bytes& requestData, Bytes& answerData) {
        // Only whole records of either edition; anything else goes out as it is.
        for (const TRecordEdition edition : {TRecordEdition::Current, TRecordEdition::Early}) {
            // Current is tried first. Both answer and request must have exactly that edition's
            // size, so a mismatched pair passes untouched.
            if (answerData.size() != AnswerSize(edition) || requestData.size() != RequestSize(edition))
                continue;
            const TInstrumentAnswer standing = InstrumentAnswerFromBytes(answerData, edition);
            const TInstrumentRequest request = InstrumentRequestFromBytes(requestData, edition);
            // The whole record is re-encoded, so all other fields survive only through the decode
            // and encode round trip.
            answerData = InstrumentAnswerToBytes(ForcedReadings(standing, request), edition);
            return;
        }
    });
}

std::optional<TInstrumentRequest> RequestRecord(const Request& request, TRecordEdition edition)
{
    // Other commands or data lengths, such as another edition's record, give nothing rather than a
    // misparsed record.
    if (request.command != 1 || request.data.size() != RequestSize(edition))
        return std::nullopt;
    return InstrumentRequestFromBytes(request.data, edition);
}

}  // namespace qm4870sim

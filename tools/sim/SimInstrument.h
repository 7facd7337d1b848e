// The instrument layer of the simulator: answer records instead of raw bytes.
#pragma once

#include "InstrumentRecords.h"
#include "Simulator.h"

#include <optional>

namespace qm4870sim {

// A healthy, calibrated analog-output instrument with firmware 2017-03-20:
// 12.5 mA on its current range, output at half of 4..20 mA, 25.0 degrees.
TInstrumentAnswer DefaultAnswer();

Bytes AnswerBytes(const TInstrumentAnswer& answer, TRecordEdition edition = TRecordEdition::Current);

// Makes the record the standing answer of the simulator.
void SetAnswer(Simulator& sim, const TInstrumentAnswer& answer,
               TRecordEdition edition = TRecordEdition::Current);

// A scripted answer carrying the record (goes out as given, never acknowledged).
Reply AnswerReply(const TInstrumentAnswer& answer, TRecordEdition edition = TRecordEdition::Current);

// The instrument's measuring chain under the forces of a request. The
// standing answer's averaged readings stand for the signals connected to the
// inputs. While a request forces a gain (bit 7 of GainForce), the channel it
// forces (bit 6: CH1, else CH0) reads its signal amplified by the gain, CH1
// also divided by the forced division (minimum 2, medium 8, maximum 32,
// none 1), plus a mark of the forces: 1000 per gain step (Au = 1 gives 1000,
// Au = 2 gives 2000, ...) and, on CH1, 100 per divider step (none 0,
// minimum 100, medium 200, maximum 300). Readings stay within the ADC's
// full scale. The other channel, and both without a forced gain, read their
// signals unchanged.
TInstrumentAnswer ForcedReadings(const TInstrumentAnswer& standing, const TInstrumentRequest& request);

// Makes each answer of the simulator built from its standing answer (current
// or earlier record) carry the readings of ForcedReadings for the request it
// answers; off removes that again.
void SimulateMeasuringChain(Simulator& sim, bool on = true);

// The request record of a logged request: command 1 with exactly the record's
// size of data, else nothing.
std::optional<TInstrumentRequest> RequestRecord(const Request& request,
                                                TRecordEdition edition = TRecordEdition::Current);

}  // namespace qm4870sim

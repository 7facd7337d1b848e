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

// The request record of a logged request: command 1 with exactly the record's
// size of data, else nothing.
std::optional<TInstrumentRequest> RequestRecord(const Request& request,
                                                TRecordEdition edition = TRecordEdition::Current);

}  // namespace qm4870sim

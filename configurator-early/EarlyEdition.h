// The earlier edition's facts, in one place: its shorter records, no
// firmware check, its date, its language table, its one instrument subtype
// with its factory scale, its window layout, its bar graph control and its
// input calibration wizard's texts without a way back.
#pragma once

#include "Edition.h"

namespace early {

const TEdition& EarlyEdition();

} // namespace early

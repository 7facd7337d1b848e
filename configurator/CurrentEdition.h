// The current edition's facts, in one place: its records, the firmware it
// works with, its date, its language table, its instrument subtypes, its
// window layout, its bar graph control and its poll pacing.
#pragma once

#include "Edition.h"

#include <cstdint>

const TEdition& CurrentEdition();

// Each request leaves this long after the previous exchange ended.
inline constexpr uint16_t kRequestDelayMs = 50;

// The current edition's facts: its language table, its instrument subtypes.
#pragma once

#include "Edition.h"

const TEdition& CurrentEdition();

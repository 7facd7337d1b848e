// The current edition's language table: 49 texts of the window, in the order
// the window applies them.
#pragma once

#include "Language.h"

#include <span>

std::span<const TLanguageRow> LanguageTable();

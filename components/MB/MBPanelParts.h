// Pieces of the link panel that every version of the link component builds
// in the same way.
#pragma once

#include <functional>

class TButton;
class TComboBox;

namespace mbpanel {

// The baud box lists every line rate's text, in the order of TMBBaud.
void FillBaudBox(TComboBox* box);

// The port list at start-up: refreshed at once, or (when the owner switched
// that off) the refresh button in bold as a hint; the button is usable from
// here on.
void StartPortList(TButton* refreshButton, bool refreshNow, const std::function<void()>& refreshList);

} // namespace mbpanel

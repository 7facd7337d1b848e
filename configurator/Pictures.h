// The window's small drawings: terminal strips, the calibration-OK mark and
// the wizard arrows.
#pragma once

#include <QIcon>

class TImage;

// A strip of terminals 1..10 with the two used ones marked (plus in red,
// the other in blue).
void DrawTerminalPicture(TImage* image, int minusTerminal, int plusTerminal);
// A green circle with a white tick.
void DrawCalibrationOKMark(TImage* image);
// A right (next) or left (back) arrow.
QIcon ArrowIcon(bool right);

// The window's small drawings: terminal strips, the calibration-OK mark and
// the wizard arrows.
#pragma once

#include "Image.h"

#include <QIcon>

// An image that leaves out every pixel of the colour of its picture's
// bottom-left pixel, so that what lies behind it shows there (a picture that
// is all one colour shows nothing).
class TTransparentImage : public TImage {
public:
    using TImage::TImage;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A strip of terminals 1..10 with the two used ones marked (plus in red,
// the other in blue).
void DrawTerminalPicture(TImage* image, int minusTerminal, int plusTerminal);
// A green circle with a white tick on the button face, the colour a
// transparent image leaves out.
void DrawCalibrationOKMark(TImage* image);
// A right (next) or left (back) arrow.
QIcon ArrowIcon(bool right);

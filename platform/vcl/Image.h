// An image control holding a picture of its own size that code draws on
// (Canvas) and that is painted as it is, pixel for pixel.
#pragma once

#include "Colors.h"

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    // An image with a parent starts visible; 105 x 105 at 0, 0.
    explicit TImage(QWidget* parent = nullptr);

    // The picture; it follows the control's size (new pixels are white).
    QImage& Picture() { return FPicture; }
    const QImage& Picture() const { return FPicture; }
    // Copies another picture onto this one at (x, y) and repaints.
    void Draw(int x, int y, const QImage& picture);
    // Repaints after drawing on Picture().
    void Changed() { update(); }

    // Canvas operations in the manner of the class library.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // Rectangle from (x1, y1) to (x2, y2), right and bottom edge excluded:
    // a 1-pixel frame in the pen colour around the brush colour.
    void Rectangle(int x1, int y1, int x2, int y2, TColor pen, TColor brush);
    // A line from (x1, y1) to (x2, y2) in the pen colour; the end point is
    // not drawn.
    void Line(int x1, int y1, int x2, int y2, TColor pen);

    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetBounds(int left, int top, int w, int h);
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v) { setVisible(v); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage FPicture;
};

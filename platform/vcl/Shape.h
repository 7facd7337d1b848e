// A rectangle shape: a 1-pixel frame in the pen colour around a fill in the
// brush colour. Its width and height are kept as given, also 0 or negative;
// a shape whose width or height is 0 or less shows nothing.
#pragma once

#include "Colors.h"

#include <QWidget>
#include <functional>

class TShape : public QWidget {
    Q_OBJECT
public:
    // A shape with a parent starts visible; 65 x 65 at 0, 0, black pen,
    // white brush.
    explicit TShape(QWidget* parent = nullptr);

    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor color);
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor color);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const;
    int Height() const;
    void SetLeft(int left) { SetBounds(left, y(), Width(), Height()); }
    void SetTop(int top) { SetBounds(x(), top, Width(), Height()); }
    void SetWidth(int w) { SetBounds(x(), y(), w, Height()); }
    void SetHeight(int h) { SetBounds(x(), y(), Width(), h); }
    void SetBounds(int left, int top, int w, int h);

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    // A press of any mouse button on the shape.
    std::function<void()> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TColor FBrushColor = clWhite;
    TColor FPenColor = clBlack;
    int FWidth = 0;  // as given; the widget itself is never narrower than 0
    int FHeight = 0;
};

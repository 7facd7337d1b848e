// A panel: an outer and an inner bevel (lowered, raised or none) of
// BevelWidth pixels each, a background Color and a caption centred in it.
// OnResize runs whenever the panel receives a new size while it is on the
// screen, and once when it is first shown. A size given while the panel is
// not on the screen (not yet shown, or hidden) is reported only when it is
// next shown, once.
#pragma once

#include "Background.h"
#include "Colors.h"

#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

enum TBevelCut : unsigned char { bvNone = 0, bvLowered = 1, bvRaised = 2 };

class TPanel : public QWidget, public TBackgroundSource {
    Q_OBJECT
public:
    // A panel with a parent starts visible; 185 x 41 at 0, 0, raised outer
    // bevel, no inner bevel, bevels 1 pixel wide, button face background.
    explicit TPanel(QWidget* parent = nullptr);

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut cut);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int w);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    QFont Font() const { return font(); }
    void SetFont(const QFont& f) { setFont(f); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { SetBounds(left, y(), width(), height()); }
    void SetTop(int top) { SetBounds(x(), top, width(), height()); }
    void SetWidth(int w) { SetBounds(x(), y(), w, height()); }
    void SetHeight(int h) { SetBounds(x(), y(), width(), h); }
    void SetBounds(int left, int top, int w, int h);

    // Size constraints (0: none). A new minimum that the current size does
    // not meet enlarges the panel at once.
    int MinWidth() const { return minimumWidth(); }
    void SetMinWidth(int w) { setMinimumWidth(qMax(0, w)); }
    int MinHeight() const { return minimumHeight(); }
    void SetMinHeight(int h) { setMinimumHeight(qMax(0, h)); }

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    std::function<void()> OnResize;

    // Bevels, background and caption: every pixel of the panel.
    void PaintBackground(QPainter& p, const QRect& r) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
    TColor FColor = clBtnFace;
    TColor FFontColor = clWindowText;
    QString FCaption;
};

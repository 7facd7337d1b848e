// A text label. Transparent labels draw only their text over what lies
// behind; opaque ones fill their rectangle with Color first (until a Color
// is set, an opaque label shows its parent's background: ParentColor).
// With AutoSize the label takes the size of its text in its font whenever
// the caption or the font changes (a right-aligned label keeps its right
// edge; an empty caption measures as one blank). The text stands at the top
// of the rectangle, aligned left, centred or right.
//
// A label repaints only when what it shows changes. Where a transparent
// label, or one in its parent's colour, has nothing but its parent's own
// background behind it (TBackgroundSource), it paints that background itself,
// so that a change of the label repaints the label alone; once a sibling
// comes to lie below it, Qt paints that sibling and the background first.
#pragma once

#include "Background.h"
#include "Colors.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class QPainter;

enum TAlignment : unsigned char { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TLabel : public QWidget, public TBackgroundPainter {
    Q_OBJECT
public:
    // A label with a parent starts visible, like every control placed on a
    // form; 65 x 17 at 0, 0, auto-sized, opaque in its parent's colour.
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);  // also ends ParentColor
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);

    QFont Font() const { return font(); }
    void SetFont(const QFont& f) { setFont(f); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { SetBounds(left, y(), width(), height()); }
    void SetTop(int top) { SetBounds(x(), top, width(), height()); }
    void SetWidth(int w) { SetBounds(x(), y(), w, height()); }
    void SetHeight(int h) { SetBounds(x(), y(), width(), h); }
    void SetBounds(int left, int top, int w, int h);

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    // Size in pixels of a text in the label's current font (one line: the
    // advance width and the font's line height).
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void SiblingBelowChanged() override;
    void AdjustBounds();
    // Repaints the label (after a change of what it shows).
    void Changed();
    // Tells Qt whether the label paints every pixel of its rectangle.
    void UpdateOpacity();
    void PaintCaption(QPainter& p) const;
    // A label in its own colour: copies the picture of what it shows now,
    // painted once. False where no picture serves (another kind of screen).
    bool PaintPicture(QPainter& p);

    // What a label in its own colour showed, and its picture.
    struct TPicture {
        QString caption;
        QRgb color = 0;
        QRgb fontColor = 0;
        TAlignment alignment = taLeftJustify;
        QFont font;
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        int dpiX = 0, dpiY = 0;
        QImage image;
    };

    QString FCaption;
    bool FTransparent = false;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TColor FFontColor = clWindowText;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    std::array<TPicture, 2> FPictures; // the newest first
};

// A group box as the class library draws it: filled with the button face
// (it hides what lies under it), an etched frame whose top edge runs through
// the middle of the caption line, and the caption at x = 8 on its own
// background. Children stand at their own coordinates; the caption takes no
// room of its own. The caption's size is measured once per caption and font,
// and a repaint draws only what lies in the area being repainted.
#pragma once

#include "Background.h"

#include <QFont>
#include <QGroupBox>
#include <optional>

class TGroupBox : public QGroupBox, public TBackgroundSource {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr);
    TGroupBox(const QString& caption, QWidget* parent);

    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }

    void PaintBackground(QPainter& p, const QRect& r) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The caption's rectangle at x = 8 (empty without a caption) and the
    // height of a line, for the current caption and font.
    struct TCaptionGeometry {
        QString caption;
        QRect rect;
        int lineHeight = 0;
        bool valid = false;
    };
    const TCaptionGeometry& CaptionGeometry() const;

    mutable TCaptionGeometry FCaption;
    std::optional<QString> FPaintedCaption; // the caption the last paint showed
};

#include "GroupBox.h"

#include "Accessible.h"
#include "Colors.h"

#include <QPainter>

TGroupBox::TGroupBox(QWidget* parent) : TGroupBox(QString(), parent) {}

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    RegisterVclAccessibles();
    setAutoFillBackground(true);
}

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = ToQColor(clBtnFace);
    p.fillRect(rect(), face);
    const QFontMetrics fm(font());
    const int h = fm.height();
    const int w = width(), bottom = height();
    const auto frame = [&p](int left, int top, int right, int bottomEdge, const QColor& c) {
        // Border of the rectangle [left, right) x [top, bottomEdge).
        if (right - left < 1 || bottomEdge - top < 1)
            return;
        p.fillRect(QRect(left, top, right - left, 1), c);
        p.fillRect(QRect(left, bottomEdge - 1, right - left, 1), c);
        p.fillRect(QRect(left, top, 1, bottomEdge - top), c);
        p.fillRect(QRect(right - 1, top, 1, bottomEdge - top), c);
    };
    frame(1, h / 2, w, bottom, ToQColor(clBtnHighlight));
    frame(0, h / 2 - 1, w - 1, bottom - 1, ToQColor(clBtnShadow));
    const QString caption = title();
    if (!caption.isEmpty()) {
        const QRect textRect(8, 0, fm.horizontalAdvance(caption), h);
        p.fillRect(textRect, face);
        p.setFont(font());
        p.setPen(isEnabled() ? ToQColor(clWindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
}

// Checking a window's controls by their names as its form description gives
// them: each on its parent, at its place, with its first text and
// visibility; and, for a whole window, that every shown control lies inside
// its parent, shows its text whole and covers no sibling.
#pragma once

#include "Edit.h"
#include "Label.h"
#include "Memo.h"
#include "PageControl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QRect>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace layout_rows {

// The parent named as the window's form description names it: a tab sheet's
// parent is its page control; any other control's parent is the nearest
// named widget above it.
inline QString ParentName(QWidget* w)
{
    if (auto* sheet = qobject_cast<TTabSheet*>(w))
        return sheet->PageControl()->objectName();
    QWidget* p = w->parentWidget();
    while (p && p->objectName().isEmpty())
        p = p->parentWidget();
    return p ? p->objectName() : QString();
}

// The text a control shows of its own: caption, title or edit text.
inline std::optional<QString> TextOf(QWidget* w)
{
    if (auto* l = qobject_cast<TLabel*>(w))
        return l->Caption();
    if (auto* s = qobject_cast<TTabSheet*>(w))
        return s->Caption();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<TEdit*>(w))
        return e->Text();
    if (auto* m = qobject_cast<TMemo*>(w))
        return m->toPlainText();
    return std::nullopt;
}

enum Place { Bounds, TopLeft, TopRight, Anywhere };
enum Shown { Visible, Hidden };

struct Row {
    const char* name;
    const char* parent;
    Place place;
    QRect rect; // Bounds: the rectangle; TopLeft: its corner; TopRight: x = right edge + 1, y = top
    const char* text; // nullptr: not checked
    Shown shown = Visible;
};

inline void CheckRow(QWidget* root, const Row& r)
{
    SCOPED_TRACE(r.name);
    auto* w = root->findChild<QWidget*>(QString::fromUtf8(r.name));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ParentName(w), QString::fromUtf8(r.parent));
    switch (r.place) {
    case Bounds: EXPECT_EQ(w->geometry(), r.rect); break;
    case TopLeft: EXPECT_EQ(w->pos(), r.rect.topLeft()); break;
    case TopRight:
        EXPECT_EQ(w->x() + w->width(), r.rect.x());
        EXPECT_EQ(w->y(), r.rect.y());
        break;
    case Anywhere: break;
    }
    if (r.text) {
        const std::optional<QString> text = TextOf(w);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromUtf8(r.text));
    }
    // A page's own visibility is its page control's business; its tab is
    // checked on its own.
    if (!qobject_cast<TTabSheet*>(w)) {
        EXPECT_EQ(!w->isHidden(), r.shown == Visible);
    }
}

// Whether a control shows its text whole in the font it has.
inline bool TextFits(QWidget* w)
{
    if (auto* l = qobject_cast<TLabel*>(w))
        return l->TextWidth(l->Caption()) <= l->width();
    // A button's text with a few pixels for its frame on either side.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width() &&
               b->fontMetrics().height() <= b->height();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->sizeHint().width() <= c->width();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->fontMetrics().horizontalAdvance(g->title()) + 16 <= g->width();
    return true;
}

// Every shown, named control in box lies inside it and shows its text
// whole, and no two of them overlap, except the pairs named in overlapping
// (either order). Group boxes, the pages of page controls and other
// containers are entered; the controls named in closed (components that lay
// out their own insides) are not.
inline void ExpectLaidOutCleanly(QWidget* box, const QStringList& closed,
                                 const QList<QPair<QString, QString>>& overlapping)
{
    QList<QWidget*> controls;
    QList<QWidget*> pending = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    while (!pending.isEmpty()) {
        QWidget* w = pending.takeFirst();
        if (w->isWindow() || w->isHidden())
            continue;
        if (w->objectName().isEmpty()) {
            // A page control's own parts: its pages are named and entered.
            if (qobject_cast<TPageControl*>(box) || qobject_cast<TPageControl*>(w->parentWidget()))
                pending += w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            continue;
        }
        controls.append(w);
    }
    for (QWidget* w : controls) {
        const QString name = w->objectName() + QStringLiteral(" in ") + box->objectName();
        if (!qobject_cast<TTabSheet*>(w)) {
            EXPECT_TRUE(box->rect().contains(QRect(w->mapTo(box, QPoint(0, 0)), w->size())))
                << name.toStdString();
        }
        EXPECT_TRUE(TextFits(w)) << name.toStdString();
        if (!closed.contains(w->objectName()) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QComboBox*>(w) && !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            ExpectLaidOutCleanly(w, closed, overlapping);
    }
    const auto allowed = [&](const QString& a, const QString& b) {
        return overlapping.contains({a, b}) || overlapping.contains({b, a});
    };
    for (int a = 0; a < controls.size(); ++a)
        for (int b = a + 1; b < controls.size(); ++b) {
            QWidget* x = controls[a];
            QWidget* y = controls[b];
            if (x->parentWidget() != y->parentWidget() || allowed(x->objectName(), y->objectName()))
                continue;
            EXPECT_FALSE(x->geometry().intersects(y->geometry()))
                << x->objectName().toStdString() << " / " << y->objectName().toStdString();
        }
}

} // namespace layout_rows

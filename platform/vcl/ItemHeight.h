// The item height of a list or combo box: every row of its list view is that
// many pixels high, whatever the font and the style's own row height. The
// rows are still drawn by the view's own delegate.
#pragma once

#include <QAbstractItemDelegate>
#include <QPointer>

class QAbstractItemView;

class TItemHeightDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // Takes the view's current delegate over for drawing; the new delegate
    // belongs to `owner`.
    TItemHeightDelegate(QAbstractItemView* view, int itemHeight, QObject* owner);

    int ItemHeight() const { return FItemHeight; }
    // Lays the view's rows out again at the new height.
    void SetItemHeight(int h);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QPointer<QAbstractItemDelegate> FDrawn;
    int FItemHeight;
};

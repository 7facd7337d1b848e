/*
 * Gives the rows of a list view to assistive technologies as child interfaces made only when asked
 * for. TAccessibleItemList makes a TAccessibleItem for a row the first time child(i) asks,
 * registers it with QAccessible and keeps its id in FItems keyed by row, so later requests return
 * the same interface. A model change or the list's destruction deletes them all. An item holds
 * only the view, through a QPointer, and its row, and reads its text, geometry, state and
 * selection from the model on every call. Changes of selection, from an item's toggle action or
 * from the table interface, go through SelectRow and UnselectRow, which first check UserCanReach
 * and the view's selection mode.
 */
#include "AccessibleItems.h"

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QAccessibleTableCellInterface>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QWindow>

namespace {

// Counts the rows under the view's root index. It gives 0 without a view or a model, so an item
// whose view is gone reads as invalid.
int RowCount(const QAbstractItemView* view)
{
    return view && view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
}

// The item of a row, in the column the list shows.
QModelIndex RowIndex(const QAbstractItemView* view, int row)
{
    // A negative row gives an invalid index, which every caller checks before using it.
    if (!view || !view->model() || row < 0)
        return {};
    // A QListView shows one chosen model column; any other view is read in column 0.
    const auto* list = qobject_cast<const QListView*>(view);
    return view->model()->index(row, list ? list->modelColumn() : 0, view->rootIndex());
}

// Selects the item of a row as a click on it does (in a list of one choice
// the others go), where the user could click it.
bool SelectRow(QAbstractItemView* view, int row)
{
    const QModelIndex index = RowIndex(view, row);
    // Refuses when the list is out of the user's reach, the row has no valid or selectable item,
    // or the view has no selection or no selection model.
    if (!UserCanReach(view) || !index.isValid() || !(index.flags() & Qt::ItemIsSelectable) ||
        view->selectionMode() == QAbstractItemView::NoSelection || !view->selectionModel())
        return false;
    // In a single-choice list ClearAndSelect drops the other rows. Otherwise Select adds the row
    // and keeps the rest: with rows 1 and 3 chosen, selecting row 5 leaves 1, 3 and 5 chosen.
    const bool single = view->selectionMode() == QAbstractItemView::SingleSelection;
    view->selectionModel()->select(index, single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
    return true;
}

// Releases the item of a row where the user could: not the one item of a
// list of one choice, which a click never leaves without a selection.
bool UnselectRow(QAbstractItemView* view, int row)
{
    const QModelIndex index = RowIndex(view, row);
    if (!UserCanReach(view) || !index.isValid() || !view->selectionModel())
        return false;
    const QAbstractItemView::SelectionMode mode = view->selectionMode();
    // Only multi and extended selection let a click release an item. SingleSelection and
    // NoSelection return false, so the chosen item of a single-choice list stays chosen.
    if (mode != QAbstractItemView::MultiSelection && mode != QAbstractItemView::ExtendedSelection)
        return false;
    view->selectionModel()->select(index, QItemSelectionModel::Deselect);
    return true;
}

// An item has no QObject of its own (object() is null) and is known only by its view and row.
// Besides the base interface it offers the action and table-cell interfaces.
class TAccessibleItem : public QAccessibleInterface,
                        public QAccessibleActionInterface,
                        public QAccessibleTableCellInterface {
public:
    TAccessibleItem(QAbstractItemView* view, int row) : FView(view), FRow(row) {}

    // Turns false once the view is destroyed (the QPointer goes null) or the rows shrink to FRow
    // or fewer. Every reading method checks it first.
    bool isValid() const override { return FView && FRow < RowCount(FView); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
    // The parent is whatever interface Qt gives for the view, usually the TAccessibleItemList that
    // made this item.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // Names come from the model, so setting a text has no effect.
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const QModelIndex index = Index();
        if (t == QAccessible::Name) {
            // The model's accessible text comes first, and the displayed text is used when that is
            // empty.
            const QString name = index.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? index.data(Qt::DisplayRole).toString() : name;
        }
        if (t == QAccessible::Description)
            return index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates, so its top-left is mapped to the screen. A null
        // rect, for a row the view does not lay out, gives an empty rect.
        const QRect r = FView->visualRect(Index());
        return r.isNull() ? QRect() : QRect(FView->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QModelIndex index = Index();
        // An item counts as shown only while the view is visible and the item's rect meets the
        // viewport. A row scrolled out of view reads as both invisible and offscreen.
        const bool shown = FView->isVisible() && FView->viewport()->rect().intersects(FView->visualRect(index));
        s.invisible = !shown;
        s.offscreen = !shown;
        // An item is disabled when either the whole view or the item's own flags are disabled.
        s.disabled = !FView->isEnabled() || !(index.flags() & Qt::ItemIsEnabled);
        s.selected = isSelected();
        // An item is focused only while the view holds the keyboard focus and the item is the
        // current one.
        s.focused = FView->hasFocus() && FView->currentIndex() == index;
        // The selection flags are set only while the user could choose the item now.
        if (Selectable()) {
            s.selectable = true;
            s.focusable = true;
            s.multiSelectable = FView->selectionMode() == QAbstractItemView::MultiSelection;
            s.extSelectable = FView->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        return s;
    }

    // There is no base cast to fall back on here, so any other interface type gives null.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // The toggle action is offered only while the item is selectable. An unreachable list offers
    // no actions.
    QStringList actionNames() const override { return Selectable() ? QStringList{toggleAction()} : QStringList{}; }
    void doAction(const QString& actionName) override
    {
        // A click on the item: it is chosen, or, where several may be
        // chosen, a chosen one is released.
        if (actionName != toggleAction() || !Selectable())
            return;
        // Toggling the chosen item of a single-choice list calls UnselectRow, which refuses, so
        // the item stays chosen, as it would under a click.
        if (isSelected())
            UnselectRow(FView, FRow);
        else
            SelectRow(FView, FRow);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override
    {
        return isValid() && FView->selectionModel() && FView->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Each item is one cell in the only column, and its table is the list itself.
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // The index is looked up on every call, so the item follows changes in the model's data.
    QModelIndex Index() const { return RowIndex(FView, FRow); }
    // The user could choose the item now.
    bool Selectable() const
    {
        // Selectable requires a live row, a reachable view, an item flagged selectable and a view
        // that allows selection.
        return isValid() && UserCanReach(FView) && (Index().flags() & Qt::ItemIsSelectable) &&
               FView->selectionMode() != QAbstractItemView::NoSelection;
    }

    QPointer<QAbstractItemView> FView;
    int FRow;
};

} // namespace

// The list reports the List role. The view is kept as the widget of the base interface.
TAccessibleItemList::TAccessibleItemList(QAbstractItemView* view) : TAccessibleControl(view, QAccessible::List) {}

// Unregisters and deletes every item interface this list made.
TAccessibleItemList::~TAccessibleItemList() { ForgetItems(); }

QAbstractItemView* TAccessibleItemList::View() const { return static_cast<QAbstractItemView*>(widget()); }

// Deletes each item registered with QAccessible and clears the map, so that child() never returns
// an id that no longer exists.
void TAccessibleItemList::ForgetItems()
{
    for (QAccessible::Id id : std::as_const(FItems))
        QAccessible::deleteAccessibleInterface(id);
    FItems.clear();
}

QAccessible::State TAccessibleItemList::state() const
{
    QAccessible::State s = TAccessibleControl::state();
    // The multi and extended selection states follow the view's selection mode, as the items' own
    // states do.
    s.multiSelectable = View()->selectionMode() == QAbstractItemView::MultiSelection;
    s.extSelectable = View()->selectionMode() == QAbstractItemView::ExtendedSelection;
    return s;
}

int TAccessibleItemList::childCount() const { return RowCount(View()); }

QAccessibleInterface* TAccessibleItemList::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A row with no entry reads as 0 and is made fresh below. A row made earlier gets back the
    // interface registered for its id.
    if (const QAccessible::Id id = FItems.value(index))
        return QAccessible::accessibleInterface(id);
    // Registering the new item gives it the id that indexOfChild and the events use. It stays
    // registered until ForgetItems removes it.
    auto* item = new TAccessibleItem(View(), index);
    FItems.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int TAccessibleItemList::indexOfChild(const QAccessibleInterface* child) const
{
    // Looks the child up by its registered id, giving -1 if it is not one of this list's items.
    // The lookup searches the whole map.
    const int index = FItems.key(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)), -1);
    // An item whose row lies past the current row count, because rows went away before modelChange
    // arrived, gives -1.
    return index < childCount() ? index : -1;
}

QAccessibleInterface* TAccessibleItemList::childAt(int x, int y) const
{
    if (!View()->isVisible())
        return nullptr;
    // Maps the screen point into the viewport's coordinates before asking the view which row is
    // there.
    const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* TAccessibleItemList::focusChild() const
{
    const QModelIndex current = View()->currentIndex();
    // A focus child exists only while the view has the focus and has a current row.
    return View()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

// The table interface is added here; every other interface type is left to the base class.
void* TAccessibleItemList::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return TAccessibleControl::interface_cast(t);
}

QAccessibleInterface* TAccessibleItemList::cellAt(int row, int column) const
{
    // The table has a single column, so only column 0 has cells.
    return column == 0 ? child(row) : nullptr;
}

// With one column, the count of selected cells equals the count of selected rows.
int TAccessibleItemList::selectedCellCount() const { return selectedRowCount(); }

QList<QAccessibleInterface*> TAccessibleItemList::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows())
        if (QAccessibleInterface* c = child(row))
            cells << c;
    return cells;
}

int TAccessibleItemList::selectedRowCount() const { return int(selectedRows().size()); }

QList<int> TAccessibleItemList::selectedRows() const
{
    QList<int> rows;
    // Checks every row one by one, so the cost grows with the length of the list.
    for (int row = 0; row < childCount(); ++row)
        if (isRowSelected(row))
            rows << row;
    return rows;
}

bool TAccessibleItemList::isRowSelected(int row) const
{
    const QModelIndex index = RowIndex(View(), row);
    return index.isValid() && View()->selectionModel() && View()->selectionModel()->isSelected(index);
}

// Both selection calls from the table share the reach and mode checks that the items' toggle
// action uses.
bool TAccessibleItemList::selectRow(int row) { return SelectRow(View(), row); }

bool TAccessibleItemList::unselectRow(int row) { return UnselectRow(View(), row); }

// Rows came or went: the items are made anew as they are asked for.
void TAccessibleItemList::modelChange(QAccessibleTableModelChangeEvent*) { ForgetItems(); }

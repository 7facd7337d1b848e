// The items of a list (a list box, the drop-down list of a combo box) for
// assistive technologies: a list whose children are its items, child i being
// row i (the index Qt's focus and selection events give), with the table
// interface Qt's lists offer. An item reads its text; its toggle action and
// the table's row selection select or release it as the user's click does,
// and only where the user could click it (UserCanReach): an item of a list
// that is hidden, disabled or behind a modal dialog offers and does nothing.
#pragma once

#include "Accessible.h"

#include <QAccessibleTableInterface>
#include <QHash>

class QAbstractItemView;

class TAccessibleItemList : public TAccessibleControl, public QAccessibleTableInterface {
public:
    explicit TAccessibleItemList(QAbstractItemView* view);
    ~TAccessibleItemList() override;

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // The table: one column, a row per item.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QAbstractItemView* View() const;
    void ForgetItems();

    mutable QHash<int, QAccessible::Id> FItems;
};

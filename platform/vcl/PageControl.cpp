#include "PageControl.h"

#include "Accessible.h"
#include "Colors.h"
#include "FocusGuard.h"

#include <QAccessibleActionInterface>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <cstdlib>

namespace {

// One tab of a tab row, for assistive technologies: a page tab named by its
// caption, selected while its page is active, focused while the row has the
// keyboard focus on it. A tab that stands in the row has its place and size
// also while the page control is hidden, so that a client that meets it
// then learns its extents (it asks once whether there are any). A tab the
// user cannot reach is neither visible nor showing and offers no action.
class TAccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleTab(TTabRow* row, int index) : FRow(row), FIndex(index) {}

    bool isValid() const override { return FRow && FIndex < FRow->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FRow ? FRow->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FRow.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return WithoutMnemonic(FRow->tabText(FIndex));
        if (t == QAccessible::Description)
            return FRow->tabToolTip(FIndex);
        return {};
    }

    QRect rect() const override
    {
        if (!isValid() || !FRow->TabShown(FIndex))
            return {};
        const QRect r = FRow->tabRect(FIndex);
        return QRect(FRow->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool shown = Offered() && FRow->isVisible();
        s.invisible = !shown;
        s.offscreen = !shown;
        s.disabled = !FRow->isEnabled() || !FRow->isTabEnabled(FIndex);
        s.selectable = Offered();
        s.selected = FRow->currentIndex() == FIndex;
        s.focusable = Offered();
        s.focused = FRow->hasFocus() && s.selected;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && Offered() && UserCanReach(FRow) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& actionName) override
    {
        // A press where the user could click: the page changes as by a click.
        if (actionName == pressAction() && actionNames().contains(actionName))
            FRow->setCurrentIndex(FIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool Offered() const { return FRow->TabOffered(FIndex); }

    QPointer<TTabRow> FRow;
    int FIndex;
};

// A tab row for assistive technologies: a page tab list named by its active
// page, whose children are its tabs, child i being tab i (the index Qt's
// focus and selection events give).
class TAccessibleTabRow : public TAccessibleControl {
public:
    explicit TAccessibleTabRow(TTabRow* row) : TAccessibleControl(row, QAccessible::PageTabList) {}
    ~TAccessibleTabRow() override
    {
        for (QAccessible::Id id : std::as_const(FTabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return WithoutMnemonic(Row()->tabText(Row()->currentIndex()));
        return TAccessibleControl::text(t);
    }
    QAccessibleInterface* focusChild() const override
    {
        return Row()->hasFocus() ? child(Row()->currentIndex()) : nullptr;
    }

    int childCount() const override { return Row()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Row()->count())
            return nullptr;
        if (const QAccessible::Id id = FTabs.value(index))
            return QAccessible::accessibleInterface(id);
        auto* tab = new TAccessibleTab(Row(), index);
        FTabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = FTabs.key(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)), -1);
        return index < Row()->count() ? index : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint p = Row()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < Row()->count(); ++i)
            if (Row()->TabOffered(i) && Row()->tabRect(i).contains(p))
                return child(i);
        return nullptr;
    }

private:
    TTabRow* Row() const { return static_cast<TTabRow*>(widget()); }

    mutable QHash<int, QAccessible::Id> FTabs;
};

} // namespace

TTabRow::TTabRow(TPageControl* owner) : QTabBar(owner), FOwner(owner)
{
    RegisterAccessibleOnce<TTabRow>(
        [](QObject* o) -> QAccessibleInterface* { return new TAccessibleTabRow(static_cast<TTabRow*>(o)); });
    // As the page control's own row: the pages' frame draws the line under
    // the tabs, the row draws none of its own.
    setDrawBase(false);
}

bool TTabRow::TabShown(int index) const
{
    return FOwner->TabsShown() && index >= 0 && index < count() && isTabVisible(index);
}

bool TTabRow::TabOffered(int index) const { return TabShown(index) && isTabEnabled(index); }

bool TTabRow::StepTab(int direction, bool wrap)
{
    const int n = count();
    int i = currentIndex();
    for (int pass = 1; pass < n; ++pass) {
        i += direction;
        if (i < 0 || i >= n) {
            if (!wrap)
                return false;
            i = (i + n) % n;
        }
        if (TabOffered(i)) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void TTabRow::keyPressEvent(QKeyEvent* e)
{
    // Left and Right step through the offered tabs (reversed right to left);
    // every other key is the base's, which leaves it to the page control.
    if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) {
        QTabBar::keyPressEvent(e);
        return;
    }
    StepTab(e->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left) ? -1 : 1, false);
    e->accept();
}

void TTabRow::wheelEvent(QWheelEvent* e)
{
    // The wheel turns the tabs only while the row has the focus; otherwise
    // it goes on to the controls around it.
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    e->accept();
    FWheelTurn += e->angleDelta();
    const int turn = std::abs(FWheelTurn.y()) >= std::abs(FWheelTurn.x()) ? FWheelTurn.y() : FWheelTurn.x();
    if (std::abs(turn) < QWheelEvent::DefaultDeltasPerStep)
        return;
    FWheelTurn = QPoint();
    StepTab(turn > 0 ? -1 : 1, false);
}

TTabSheet::TTabSheet(TPageControl* owner, const QString& caption)
    : QWidget(owner), FOwner(owner), FCaption(caption)
{
    // A sheet is filled with the button face, like the group boxes on it.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(pal);
    setAutoFillBackground(true);
    owner->AddSheet(this);
}

void TTabSheet::SetCaption(const QString& caption)
{
    FCaption = caption;
    FOwner->SheetChanged(this);
}

void TTabSheet::SetTabVisible(bool visible)
{
    FTabVisible = visible;
    FOwner->SheetChanged(this);
}

void TTabSheet::PaintBackground(QPainter& p, const QRect& r) const
{
    p.fillRect(r.intersected(rect()), palette().brush(backgroundRole()));
}

int TTabSheet::PageIndex() const { return int(FOwner->FPages.indexOf(const_cast<TTabSheet*>(this))); }

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), FRow(new TTabRow(this))
{
    // Qt's plain interface, with the focus action only where reachable.
    RegisterAccessibleOnce<TPageControl>([](QObject* o) -> QAccessibleInterface* {
        return new TAccessibleControl(static_cast<TPageControl*>(o), QAccessible::Client);
    });
    setTabBar(FRow);
    // The controls on the pages that are not shown take no focus.
    KeepFocusOnSeenControls();
    connect(this, &QTabWidget::currentChanged, this, &TPageControl::CurrentChanged);
}

void TPageControl::AddSheet(TTabSheet* sheet)
{
    ++FCodeChange;
    FPages.append(sheet);
    addTab(sheet, sheet->Caption());
    --FCodeChange;
}

void TPageControl::SheetChanged(TTabSheet* sheet)
{
    const int i = indexOf(sheet);
    if (i < 0)
        return;
    ++FCodeChange;
    setTabText(i, sheet->Caption());
    setTabVisible(i, sheet->TabVisible());
    --FCodeChange;
}

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page)
{
    ++FCodeChange;
    setCurrentWidget(page);
    --FCodeChange;
}

void TPageControl::SetTabsShown(bool shown)
{
    FTabsShown = shown;
    tabBar()->setVisible(shown);
    // The page control hands the focus to its tab row. Without a row it is
    // no stop of Tab, which goes on to the controls of the shown page (the
    // hidden row would take the focus, and the focus guard would send it
    // back: Tab would not move).
    tabBar()->setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
}

void TPageControl::keyPressEvent(QKeyEvent* e)
{
    const bool nextPage = (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier);
    if (!nextPage) {
        QTabWidget::keyPressEvent(e);
        return;
    }
    if (!FTabsShown) {
        e->ignore(); // for the page control around this one
        return;
    }
    const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
    FRow->StepTab(back ? -1 : 1, true);
    e->accept();
}

void TPageControl::CurrentChanged(int)
{
    if (FCodeChange == 0 && OnChange)
        OnChange();
}

#include "PageControl.h"

#include "Colors.h"

#include <QPainter>
#include <QTabBar>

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

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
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

void TPageControl::SetTabsShown(bool shown) { tabBar()->setVisible(shown); }

void TPageControl::CurrentChanged(int)
{
    if (FCodeChange == 0 && OnChange)
        OnChange();
}

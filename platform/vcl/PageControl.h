// A page control with tab sheets. Each sheet has a caption and a tab that can
// be hidden; a page control can also hide its whole tab row. OnChange runs
// only when the user switches pages, never for a change made from code
// (adding a sheet, setting the active page, hiding the tab of the active
// page).
//
// The user reaches only the pages whose tabs stand in a shown tab row: by a
// click on the tab, by Ctrl+Tab and Ctrl+Shift+Tab (from any control on the
// pages; round the shown tabs), by Left and Right on the focused tab row and
// by the wheel over it while it has the focus (turned up: the tab before;
// down: the one after), or by an assistive technology's press on the tab. Each of
// these switches runs OnChange as a click does. A page whose tab is hidden
// becomes active only from code, and assistive technologies are offered its
// tab as neither visible nor showing, with nothing to do. In a page control
// without a tab row Ctrl+Tab is left to the page control around it. The
// controls on a page that is not shown take no keyboard focus, whatever
// tries to give it to them (KeepFocusOnSeenControls).
#pragma once

#include "Background.h"

#include <QPoint>
#include <QTabBar>
#include <QTabWidget>
#include <QVector>
#include <functional>

class TPageControl;

// The tab row of a page control.
class TTabRow : public QTabBar {
    Q_OBJECT
public:
    explicit TTabRow(TPageControl* owner);

    // Whether the tab stands in the row: it is shown, in a shown row (which
    // may stand in a hidden page control).
    bool TabShown(int index) const;
    // Whether the user can reach the tab: it is shown, enabled and stands
    // in a shown row.
    bool TabOffered(int index) const;
    // Makes the next offered tab in the direction (+1 or -1) current, as a
    // click on it does; `wrap` goes on round the ends. False when no other
    // tab is offered that way.
    bool StepTab(int direction, bool wrap);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    TPageControl* FOwner;
    QPoint FWheelTurn; // the wheel's turn since its last step, in eighths of a degree
};

class TTabSheet : public QWidget, public TBackgroundSource {
    Q_OBJECT
public:
    // Creates the sheet as the last page of owner.
    explicit TTabSheet(TPageControl* owner, const QString& caption = {});

    TPageControl* PageControl() const { return FOwner; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool visible);
    int PageIndex() const;

    // The sheet's face.
    void PaintBackground(QPainter& p, const QRect& r) const override;

private:
    TPageControl* FOwner;
    QString FCaption;
    bool FTabVisible = true;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    int PageCount() const { return int(FPages.size()); }
    TTabSheet* Page(int index) const { return FPages.value(index); }
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }

    // Hides the tab row: the pages are then chosen by code only.
    void SetTabsShown(bool shown);
    bool TabsShown() const { return FTabsShown; }

    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class TTabSheet;
    void AddSheet(TTabSheet* sheet);
    void SheetChanged(TTabSheet* sheet);
    void CurrentChanged(int index);

    QVector<TTabSheet*> FPages;
    TTabRow* FRow;
    int FCodeChange = 0;
    bool FTabsShown = true;
};

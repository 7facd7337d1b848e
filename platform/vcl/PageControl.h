// A page control with tab sheets. Each sheet has a caption and a tab that can
// be hidden; a page control can also hide its whole tab row (pages switched by
// code only). OnChange runs only when the user switches pages, never for a
// change made from code (adding a sheet, setting the active page, hiding the
// tab of the active page).
#pragma once

#include "Background.h"

#include <QTabWidget>
#include <QVector>
#include <functional>

class TPageControl;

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

    std::function<void()> OnChange;

private:
    friend class TTabSheet;
    void AddSheet(TTabSheet* sheet);
    void SheetChanged(TTabSheet* sheet);
    void CurrentChanged(int index);

    QVector<TTabSheet*> FPages;
    int FCodeChange = 0;
};

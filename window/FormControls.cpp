/*
 * Factory helpers that create each window control with its object name (through Named), position,
 * size, caption and start state, and return the control with its own type. The fonts come from
 * DesignFont's Arial, then take a point or pixel size and a style. The order of the setter calls
 * in each helper decides whether a control sizes itself to its text or keeps the given size.
 */
#include "FormControls.h"

#include "Button.h"
#include "Edit.h"
#include "Fonts.h"
#include "GroupBox.h"
#include "Image.h"
#include "PageControl.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "SpeedButton.h"

#include <QIcon>

QFont Arial() { return DesignFont(QStringLiteral("Arial")); }

QFont ArialFont(int points, bool bold, bool italic)
{
    QFont f = Arial();
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont ArialPixels(int pixels, bool bold)
{
    QFont f = Arial();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

TLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& caption)
{
    auto* l = Named(new TLabel(parent), name);
    l->SetCaption(caption);
    // The caption is set before the bounds, so Width() and Height() are already the auto size for
    // this text; only the position comes from the arguments.
    l->SetBounds(left, top, l->Width(), l->Height());
    return l;
}

TLabel* MakeFixedLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const QString& caption, TAlignment alignment)
{
    auto* l = Named(new TLabel(parent), name);
    // Auto size is switched off before the bounds and caption are set, so the caption cannot
    // resize the label away from width × height.
    l->SetAutoSize(false);
    l->SetAlignment(alignment);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    return l;
}

TLabel* MakeRightLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& caption)
{
    auto* l = Named(new TLabel(parent), name);
    l->SetAlignment(taRightJustify);
    // The height is the label's height before it has a caption; only the width comes from the
    // argument.
    l->SetBounds(left, top, width, l->Height());
    l->SetCaption(caption);
    return l;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& title)
{
    auto* g = Named(new TGroupBox(title, parent), name);
    g->setGeometry(left, top, width, height);
    return g;
}

TSpeedButton* MakeSpeedButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                              const QString& caption, int group, bool allowAllUp, bool down)
{
    auto* b = Named(new TSpeedButton(parent), name);
    b->SetBounds(left, top, width, height);
    b->SetCaption(caption);
    b->SetGroupIndex(group);
    b->SetAllowAllUp(allowAllUp);
    // SetDown is only called to press the button; a button made up keeps its default state.
    if (down)
        b->SetDown(true);
    // The keyboard reaches every button of the window.
    b->SetTabStop(true);
    return b;
}

TButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                    const QString& caption)
{
    auto* b = Named(new TButton(parent), name);
    b->SetBounds(left, top, width, height);
    b->SetCaption(caption);
    return b;
}

TRadioGroup* MakeRadioGroup(QWidget* parent, const char* name, int left, int top, int width, int height,
                            const QString& caption, const QStringList& items, int index)
{
    auto* g = Named(new TRadioGroup(parent), name);
    g->setGeometry(left, top, width, height);
    g->SetCaption(caption);
    g->SetItems(items);
    // The items are set before the index, so the index refers to an item that already exists.
    g->SetItemIndex(index);
    return g;
}

TEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, const QString& text)
{
    auto* e = Named(new TEdit(parent), name);
    // Edits have a fixed height of 21; only the width is a parameter.
    e->setGeometry(left, top, width, 21);
    e->SetText(text);
    return e;
}

TImage* MakeImage(QWidget* parent, const char* name, int left, int top, int width, int height, bool visible,
                  TImageKind kind)
{
    // The kind only chooses the class: the transparent variant is still returned as a TImage.
    auto* i = Named(kind == ikTransparent ? new TTransparentImage(parent) : new TImage(parent), name);
    i->SetBounds(left, top, width, height);
    i->SetVisible(visible);
    return i;
}

void SetPicture(TSpeedButton* button, const QIcon& icon)
{
    button->setIcon(icon);
    // The icon is 32×32, and the icon-only style keeps any caption from showing beside it.
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

TTabSheet* MakeSheet(TPageControl* owner, const char* name, const QString& caption)
{
    return Named(new TTabSheet(owner, caption), name);
}

bool IsActivePage(const TTabSheet* sheet)
{
    // A pointer comparison: the result is false whenever another sheet of the same page control is
    // active.
    return sheet->PageControl()->ActivePage() == sheet;
}

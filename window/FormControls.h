// Making the window's controls with their design values: name, place, text,
// font and start state, as a form description gives them.
#pragma once

#include "Colors.h"
#include "Label.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QGroupBox;
class QIcon;
class QWidget;
class TButton;
class TEdit;
class TImage;
class TPageControl;
class TRadioGroup;
class TSpeedButton;
class TTabSheet;

// Arial as the form asks for it: its metric-compatible face first.
QFont Arial();
QFont ArialFont(int points, bool bold = false, bool italic = false);
QFont ArialPixels(int pixels, bool bold = false);

template <class T>
T* Named(T* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// An auto-sized label at (left, top).
TLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& caption);
// A label of fixed size.
TLabel* MakeFixedLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const QString& caption, TAlignment alignment = taLeftJustify);
// An auto-sized, right-aligned label whose right edge stands at left + width
// whatever its text: a wider number grows to the left instead of losing its
// first digits.
TLabel* MakeRightLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& caption);
QGroupBox* MakeGroup(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& title);
// A speed button that Tab stops at; a click still leaves the focus where it
// is.
TSpeedButton* MakeSpeedButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                              const QString& caption, int group, bool allowAllUp, bool down = false);
TButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                    const QString& caption);
TRadioGroup* MakeRadioGroup(QWidget* parent, const char* name, int left, int top, int width, int height,
                            const QString& caption, const QStringList& items, int index);
TEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, const QString& text);

enum TImageKind { ikOpaque, ikTransparent };
TImage* MakeImage(QWidget* parent, const char* name, int left, int top, int width, int height,
                  bool visible = true, TImageKind kind = ikOpaque);

// A picture-only speed button.
void SetPicture(TSpeedButton* button, const QIcon& icon);

TTabSheet* MakeSheet(TPageControl* owner, const char* name, const QString& caption);
// True while sheet is its page control's active page.
bool IsActivePage(const TTabSheet* sheet);

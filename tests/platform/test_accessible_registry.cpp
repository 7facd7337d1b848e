// Each control registers its own accessible interface when its first object
// is made, whatever was made before it: this program makes no other control
// first, so a control that relied on another's registration would meet Qt's
// stock interface here.
#include "Accessible.h"
#include "AccessibleItems.h"
#include "AccessibleTextField.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "GroupBox.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "Memo.h"
#include "PageControl.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "TrackBar.h"

#include <QAbstractItemView>
#include <QAccessibleValueInterface>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Makes each control in table order under one window, asks Qt for the accessible interface of the
// widget that make returns, and checks that it comes from this layer rather than from Qt's stock
// set.
TEST(AccessibleRegistry, EachControlBringsItsOwnInterface)
{
    // The radio item first: before this layer's other controls exist.
    const struct {
        // Shown by SCOPED_TRACE, so a failed check names the control it belongs to.
        const char* name;
        // Returns the widget whose interface is checked. For the tab row and the combo's list,
        // this is an inner widget of a newly made TPageControl or TComboBox, so those rows make
        // one more control of that kind.
        std::function<QWidget*(QWidget*)> make;
        // Tells this layer's interface from a stock one, either by dynamic_cast to one of the
        // layer's interface classes or, for the track bar and tab row, by the role (and for the
        // slider, a value interface).
        std::function<bool(QAccessibleInterface*)> ours;
    } controls[] = {
        {"TRadioItem", [](QWidget* p) { return new TRadioItem(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleButton*>(i) != nullptr; }},
        {"TImage", [](QWidget* p) { return new TImage(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleText*>(i) != nullptr; }},
        {"TSpeedButton", [](QWidget* p) { return new TSpeedButton(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleButton*>(i) != nullptr; }},
        {"TButton", [](QWidget* p) { return new TButton(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleButton*>(i) != nullptr; }},
        {"TLabel", [](QWidget* p) { return new TLabel(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleText*>(i) != nullptr; }},
        {"TPanel", [](QWidget* p) { return new TPanel(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleText*>(i) != nullptr; }},
        {"TGroupBox", [](QWidget* p) { return new TGroupBox(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleText*>(i) != nullptr; }},
        {"TTrackBar", [](QWidget* p) { return new TTrackBar(p); },
         [](QAccessibleInterface* i) { return i->role() == QAccessible::Slider && i->valueInterface(); }},
        {"TPageControl's tab row", [](QWidget* p) { return (new TPageControl(p))->tabBar(); },
         [](QAccessibleInterface* i) { return i->role() == QAccessible::PageTabList; }},
        {"TPageControl", [](QWidget* p) { return new TPageControl(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleControl*>(i) != nullptr; }},
        {"TComboBox", [](QWidget* p) { return new TComboBox(p); },
         [](QAccessibleInterface* i) {
             // Both conditions are checked, so the interface must report the combo box role and
             // also be this layer's control class.
             return i->role() == QAccessible::ComboBox && dynamic_cast<TAccessibleControl*>(i) != nullptr;
         }},
        {"TComboBox's list", [](QWidget* p) { return (new TComboBox(p))->view(); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleItemList*>(i) != nullptr; }},
        {"TListBox", [](QWidget* p) { return new TListBox(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleItemList*>(i) != nullptr; }},
        {"TEdit", [](QWidget* p) { return new TEdit(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleTextField*>(i) != nullptr; }},
        {"TMemo", [](QWidget* p) { return new TMemo(p); },
         [](QAccessibleInterface* i) { return dynamic_cast<TAccessibleTextField*>(i) != nullptr; }},
    };
    // Parent of every widget made below, which are deleted with it at the end of the test; it is
    // never shown.
    QWidget window;
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.make(&window);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        // A null interface stops the test here, before ours would dereference it.
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(c.ours(iface));
    }
}

} // namespace

// The Settings page in the whole window: its editor in both languages and
// both subtypes.
#include "WindowFixture.h"

#include "LayoutRows.h"
#include "SimInstrument.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>

namespace {

using Settings = WindowFixture;

TEST_F(Settings, EditorLayoutFitsInBothLanguages)
{
    Start({"/kelnor"}); // the pages show before any answer
    // The texts are measured with the face the window gets: Arial's metrics.
    ASSERT_EQ(QFontInfo(form->Settings->GroupBox_Settings->font()).family(), "Liberation Sans");
    TSettingsPage& page = *form->Settings;
    // The MODBUS and analog output boxes must occupy the same rectangle under the same parent; the
    // overlap check below only counts children that are shown.
    EXPECT_EQ(page.GroupBox_MODBUSOutputSettings->geometry(), page.GroupBox_AnalogOutputSettings->geometry());
    EXPECT_EQ(page.GroupBox_MODBUSOutputSettings->parentWidget(), page.GroupBox_AnalogOutputSettings->parentWidget());
    for (const char* language : {"english", "magyar"}) {
        form->SetLanguage(QString::fromLatin1(language));
        // Each language is tried with both subtypes, so the four runs cover every combination.
        for (int type : {0, 1}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(type));
            // An answer reports the subtype; each opening of the port applies
            // it again.
            TInstrumentAnswer answer = qm4870sim::DefaultAnswer();
            answer.uTypeOfInstrument = uint8_t(type);
            page.PortOpened();
            page.ShowAnswer(answer);
            EXPECT_TRUE(page.TabSheet_Uzemmod->rect().contains(page.GroupBox_Settings->geometry()));
            // The boxes list grows while it is walked: each nested group box found among the
            // controls is appended and checked in turn. An index loop is used rather than a
            // range-for because append may reallocate the list.
            QList<QWidget*> boxes{page.GroupBox_Settings};
            for (int i = 0; i < boxes.size(); ++i) {
                QWidget* box = boxes[i];
                QList<QWidget*> controls;
                // Only direct, visible children that are not windows count, so each widget is
                // judged inside its own box and hidden children are left out.
                for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (!w->isWindow() && !w->isHidden())
                        controls.append(w);
                for (QWidget* w : controls) {
                    const std::string name = w->objectName().toStdString() + " in " + box->objectName().toStdString();
                    EXPECT_TRUE(box->rect().contains(w->geometry())) << name;
                    EXPECT_TRUE(layout_rows::TextFits(w)) << name;
                    if (qobject_cast<QGroupBox*>(w))
                        boxes.append(w);
                }
                // Each pair of visible siblings is compared once, since b starts past a; four
                // controls, for example, give six pairs.
                for (int a = 0; a < controls.size(); ++a)
                    for (int b = a + 1; b < controls.size(); ++b)
                        EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                            << controls[a]->objectName().toStdString() << " / "
                            << controls[b]->objectName().toStdString();
            }
        }
    }
}

} // namespace

// The wizards' Back and Next buttons show only an arrow; screen readers
// name them "Back" and "Next" in both languages, as the maker pages keep
// their texts (their Hungarian instructions ask for "Next"), and what they
// show stays the same.
#include "WindowFixture.h"

#include <QAccessible>
#include <QImage>

namespace {

class WizardButtonNames : public WindowFixture {
protected:
    TSpeedButton* Button(const char* name) const
    {
        auto* b = form->findChild<TSpeedButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static QString SpokenName(QWidget* w)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
    }
};

TEST_F(WizardButtonNames, BackAndNextKeepTheirNamesInBothLanguages)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n");
    Start({"/kelnor"});
    const struct {
        const char* button;
        const char* name;
    } buttons[] = {
        {"SpeedButton_InputCalibrationBack", "Back"},
        {"SpeedButton_InputCalibrationNext", "Next"},
        {"SpeedButton_OutputCalibrationBack", "Back"},
        {"SpeedButton_OutputCalibrationNext", "Next"},
    };
    std::vector<QImage> faces;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        TSpeedButton* button = Button(b.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(SpokenName(button), QString::fromUtf8(b.name));
        EXPECT_TRUE(button->Caption().isEmpty());
        EXPECT_TRUE(button->toolTip().isEmpty()); // no hint pops up
        faces.push_back(button->grab().toImage());
    }
    Click(form->SpeedButton_Magyar);
    // The wizard's instruction in the Hungarian window asks for the button
    // by this name.
    ClickTab(form->InputCalibration->Sheet());
    EXPECT_TRUE(form->InputCalibration->Memo_InputCalibration2->Lines().join(u' ').contains("nyomjon Next gombot"));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i].button);
        TSpeedButton* button = Button(buttons[i].button);
        EXPECT_EQ(SpokenName(button), QString::fromUtf8(buttons[i].name));
        EXPECT_EQ(button->grab().toImage(), faces[i]); // the same arrow
    }
    Click(form->SpeedButton_Angol);
    EXPECT_EQ(SpokenName(Button("SpeedButton_OutputCalibrationNext")), "Next");
}

} // namespace

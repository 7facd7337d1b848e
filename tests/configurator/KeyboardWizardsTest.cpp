// The current window by keys alone, with maker access: Tab and Shift+Tab go
// round every page, and both calibration wizards run to their commands.
#include "KeyboardPasses.h"
#include "LinkFixture.h"

namespace {

class CurrentKeyboardWizards : public KeyboardWizards<LinkFixture> {};

TEST_F(CurrentKeyboardWizards, TabGoesRoundEveryPage)
{
    StartMaker();
    TabGoesRoundEveryPage();
}

TEST_F(CurrentKeyboardWizards, InputWizardRunsToItsStoreCommand)
{
    StartMaker();
    InputWizardToItsStoreCommand();
}

TEST_F(CurrentKeyboardWizards, OutputWizardRunsToItsWriteCommand)
{
    StartMaker();
    OutputWizardToItsWriteCommand();
}

} // namespace

// The earlier window by keys alone, with maker access: Tab and Shift+Tab go
// round every page, and both calibration wizards run to their commands (the
// input wizard without a way back, its Next still shown at the end).
#include "EarlyWindowFixture.h"
#include "KeyboardPasses.h"

namespace {

class EarlyKeyboardWizards : public KeyboardWizards<EarlyLinkFixture> {};

TEST_F(EarlyKeyboardWizards, TabGoesRoundEveryPage)
{
    StartMaker();
    TabGoesRoundEveryPage();
}

TEST_F(EarlyKeyboardWizards, InputWizardRunsToItsStoreCommand)
{
    StartMaker();
    InputWizardToItsStoreCommand();
}

TEST_F(EarlyKeyboardWizards, OutputWizardRunsToItsWriteCommand)
{
    StartMaker();
    OutputWizardToItsWriteCommand();
}

} // namespace

// The rows of every list and combo box of the earlier window stand their
// item height apart.
#include "EarlyWindowFixture.h"
#include "ItemRows.h"

namespace {

class EarlyItemRows : public EarlyWindowFixture {};

// Every list and combo box of the window against its item height: the port
// list and the baud box 13, the input calibration list 16, the output
// calibration list the standard 13.
TEST_F(EarlyItemRows, EveryListAndComboBoxHasItsItemHeight)
{
    Start({QStringLiteral("/KELNOR")});
    const std::vector<TItemRowsCase> cases = {
        {"FPortList", 13},
        {"FBaudCombo", 13},
        {"ListBox_InputCalibrated", 16},
        {"ListBox_OutputCalibrated", 13},
    };
    ExpectEveryListAndComboBoxHasItsItemHeight(form.get(), cases);
}

} // namespace

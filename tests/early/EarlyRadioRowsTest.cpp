// A radio item of the earlier window takes a click anywhere on its row
// within the group, in every radio group.
#include "EarlyWindowFixture.h"
#include "RadioRows.h"

namespace {

class EarlyRadioRows : public EarlyWindowFixture {};

// The earlier window has six radio groups or more (the maker pages
// included), with twenty rows or more that leave a blank part to click.
TEST_F(EarlyRadioRows, EveryRadioGroupTakesAClickAnywhereOnAnItemsRow)
{
    Start({QStringLiteral("/KELNOR")});
    ExpectEveryRadioGroupTakesAClickAnywhereOnAnItemsRow(form.get(), 6, 20);
}

} // namespace

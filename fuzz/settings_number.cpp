// The settings editor's number texts. The first byte chooses the decimal
// separator (point or comma) and whether the next eight bytes are taken as
// a value as well; the rest is a text. What must hold:
//   - a text converts only to a finite value, and as an output value (which
//     goes out as a single as it is) only to one that a single can hold;
//   - a single, as an answer carries it, reads back exactly from the text the
//     editor shows for it;
//   - the texts the editor writes when an edit is left (the input and output
//     patterns) convert again.
#include "FuzzTargets.h"

#include "FormatFloat.h"
#include "MBLink.h"
#include "SettingsText.h"

#include <cmath>
#include <cstring>

namespace qmfuzz {

namespace {

// From half a step above the largest single on, a value rounds to infinity.
constexpr double kSingleOverflow = 0x1.ffffffp127;

void CheckInputValue(double value)
{
    FUZZ_CHECK(TextToNumber(FormatFloat(InputEditPattern(value), value)).has_value(),
               "the input edit's text does not convert");
}

void CheckSingleValue(double value)
{
    const float single = mblink::ToSingle(value);
    const std::optional<double> back = TextToSingle(GeneralNumberText(double(single)));
    FUZZ_CHECK(back.has_value(), "the read-back text of a single does not convert");
    FUZZ_CHECK(mblink::ToSingle(*back) == single, "a single does not read back from its text");
    FUZZ_CHECK(TextToSingle(FormatFloat(OutputEditPattern(), value)).has_value(),
               "the output edit's text does not convert");
}

} // namespace

int settings_number(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SetDecimalSeparator(data[0] & 1 ? u',' : u'.');
    size_t at = 1;
    if ((data[0] & 2) && size >= 9) {
        double value;
        std::memcpy(&value, data + 1, sizeof value);
        at = 9;
        if (std::isfinite(value)) {
            CheckInputValue(value);
            if (std::fabs(value) < kSingleOverflow)
                CheckSingleValue(value);
        }
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + at), qsizetype(size - at));
    const std::optional<double> number = TextToNumber(text);
    const std::optional<double> single = TextToSingle(text);
    if (number) {
        FUZZ_CHECK(std::isfinite(*number), "a text converts to a value that is not finite");
        CheckInputValue(*number);
    }
    FUZZ_CHECK(single.has_value() == (number && std::fabs(*number) < kSingleOverflow),
               "an output value is refused although a single holds it, or taken although none does");
    if (single) {
        FUZZ_CHECK(*single == *number, "an output value converts otherwise than any value");
        CheckSingleValue(*single);
    }
    return 0;
}

} // namespace qmfuzz

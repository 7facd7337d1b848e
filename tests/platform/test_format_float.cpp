#include "FormatFloat.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct Case {
    const char* pattern;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
};

TEST_F(FormatFloatTest, Patterns)
{
    const Case cases[] = {
        {"0 000 000", 12, "0 000 012"},
        {"# ### ##0", 12, "  12"},
        {"# ### ##0", -5, "-  5"},
        {"# ### ### ##0", 0, "   0"},
        {"# ### ##0", 115200, " 115 200"},
        {"# ### ##0", 0, "  0"},
        {"## ##0", 65535, "65 535"},
        {"00", 7, "07"},
        {"000", 1234, "1234"},       // surplus digits at the first place
        {"# ##0", 1234567, "1234 567"},
        {"0", 2.5, "3"},             // half away from zero
        {"0", -2.5, "-3"},
        {"0.0", 0.05, "0.1"},
        {"0.0", 0.25, "0.3"},
        {"0.00", 2.675, "2.68"},     // the half as written, although the binary value lies below it
        {"0.0", 1.15, "1.2"},
        {"0.0", 1.25, "1.3"},
        {"0.0", 1150 / 1000.0, "1.2"},
        {"0.0", 1.1499999999999999, "1.2"}, // the same double as 1.15
        {"0.0", 1.1499999999999997, "1.1"}, // the next double below: written so, it lies below the half
        {"0", 1e22, "10000000000000000000000"},
        {"0.000", 0.125, "0.125"},
        {"0.00", 0.125, "0.13"},
        {"0.0", -0.04, "0.0"},       // prints as zero: no minus sign
        {"0", -0.0, "0"},
        {"0.0", 9.96, "10.0"},       // carry into a new integer digit
        {"##0.00000", 0.2, "0.20000"},
        {"##0.00000", 0.20000000298023224, "0.20000"},
        {"#0.000", -30, "-30.000"},
        {"##0.00", 50.5, "50.50"},
        {"0.0000", 2.5, "2.5000"},
        {"0.##", 1, "1"},            // no decimals printed: no separator
        {"0.##", 1.5, "1.5"},
        {"#.00", 0.5, ".50"},
        {".00", 12.5, "12.50"},
        {"0.0", 1.5e3 / 1000, "1.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value).toStdString(), c.expected)
            << c.pattern << " / " << c.value;
}

// A single rounds as the single it is; widened to a double it would lie
// below or above the half.
TEST_F(FormatFloatTest, SinglesRoundAsWritten)
{
    const struct {
        const char* pattern;
        float value;
        const char* expected;
        const char* asDouble;
    } cases[] = {
        {"0.0", 0.35f, "0.4", "0.3"},
        {"0.00", 2.675f, "2.68", "2.67"},
        {"0.0", -0.45f, "-0.5", "-0.4"},
        {"##0.00000", 0.2f, "0.20000", "0.20000"},
        {"", 0.35f, "0.35", "0.349999994039536"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.pattern, c.value).toStdString(), c.expected) << c.pattern << " / " << c.value;
        EXPECT_EQ(FormatFloat(c.pattern, double(c.value)).toStdString(), c.asDouble) << c.pattern << " / " << c.value;
    }
    EXPECT_EQ(FormatFloat("0", 7u), "7");
    EXPECT_EQ(FormatFloat("# ##0", -1234), "-1 234");
}

TEST_F(FormatFloatTest, LiteralTextAroundDigits)
{
    EXPECT_EQ(FormatFloat("# ### ### ##0", 0) + " " + " F", "   0  F");
    EXPECT_EQ(FormatFloat("0.0 V", 1.25), "1.3 V");
}

TEST_F(FormatFloatTest, UsesTheDecimalSeparator)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatFloat("0.000", 1.5), "1,500");
    SetDecimalSeparator('.');
}

TEST_F(FormatFloatTest, IsTotal)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.0", inf), "INF");
    EXPECT_EQ(FormatFloat("0.0", -inf), "-INF");
    EXPECT_EQ(FormatFloat("0.0", 1e300).size(), 303);
    EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<double>::denorm_min()), "0.0");
    EXPECT_EQ(FormatFloat("", 0.1), "0.1");
    EXPECT_EQ(FormatFloat("", -0.0), "0");
}

} // namespace

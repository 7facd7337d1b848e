// Force encodings, single conversion, tables and the conversions of answer
// values.
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The table covers gain items 0 to 6 on both channels: item 0 gives only the channel bit, and
// items 1 to 6 give 0x80 plus a single bit that moves up with the item, with 0x40 added for CH1;
// for example item 3 on CH1 is 0x80 | 0x04 | 0x40 = 0xC4.
TEST(ForceEncoding, GainForceForEveryGainAndChannel)
{
    struct Row
    {
        int gainItem;
        uint8_t ch0;
        uint8_t ch1;
    };
    const Row rows[] = {
        {0, 0x00, 0x40}, // "Force Off": the channel bit still follows CH1
        {1, 0x81, 0xC1}, {2, 0x82, 0xC2}, {3, 0x84, 0xC4},
        {4, 0x88, 0xC8}, {5, 0x90, 0xD0}, {6, 0xA0, 0xE0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gainItem);
        EXPECT_EQ(EncodeGainForce(row.gainItem, 0), row.ch0);
        EXPECT_EQ(EncodeGainForce(row.gainItem, 1), row.ch1);
    }
    // No item selected, or an index past the items: no force, channel CH0.
    EXPECT_EQ(EncodeGainForce(-1, 0), 0x00);
    // Index 7 is past the six gain items, so no force bits are set, and the 0x40 comes from
    // channel 1 alone.
    EXPECT_EQ(EncodeGainForce(7, 1), 0x40);
    // A channel other than 1, whether -1 or 2, sets no channel bit; that is why item 3 on channel
    // 2 gives 0x84, the same byte as on CH0.
    EXPECT_EQ(EncodeGainForce(1000, -1), 0x00);
    EXPECT_EQ(EncodeGainForce(3, 2), 0x84);
}

TEST(ForceEncoding, DividerAndRangeForce)
{
    // Item 0 means no force; each later item is 0x80 plus the item less one, so divider item 3
    // gives 0x82 and range item 7 gives 0x86.
    const uint8_t divider[] = {0x00, 0x80, 0x81, 0x82};
    for (int i = 0; i < kDividerForceItems; ++i)
        EXPECT_EQ(EncodeDividerForce(i), divider[i]) << i;
    const uint8_t range[] = {0x00, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86};
    for (int i = 0; i < kRangeForceItems; ++i)
        EXPECT_EQ(EncodeRangeForce(i), range[i]) << i;

    // No item selected, or an index past the items: no force.
    for (int outside : {-1, 8, 255, 0x7FFFFFFF})
        EXPECT_EQ(EncodeRangeForce(outside), 0x00) << outside;
    // 4 is the first index past the divider items, just as 8 is the first past the range items.
    for (int outside : {-1, 4, 255, 0x7FFFFFFF})
        EXPECT_EQ(EncodeDividerForce(outside), 0x00) << outside;
}

TEST(RequestValues, SmallConversions)
{
    // OutputCheckPercent is five times its argument kept in a byte: 7 gives 35 and 20 gives 100,
    // while 60 gives 300, which wraps to 300 - 256 = 44.
    EXPECT_EQ(OutputCheckPercent(0), 0);
    EXPECT_EQ(OutputCheckPercent(7), 35);
    EXPECT_EQ(OutputCheckPercent(20), 100);
    EXPECT_EQ(OutputCheckPercent(60), 44); // 300 kept in 8 bits

    // LowWord keeps the low 16 bits, so 65536 + 7 gives 7 and -1 gives 65535 in two's complement.
    EXPECT_EQ(LowWord(65535), 65535);
    EXPECT_EQ(LowWord(65536 + 7), 7);
    EXPECT_EQ(LowWord(-1), 65535);

    // SignalTypeCode adds 100 to the item index and SignalTypeItemIndex subtracts 100, with no
    // range check either way; -1 gives 99 and code 0 gives -100.
    EXPECT_EQ(SignalTypeCode(0), 100);
    EXPECT_EQ(SignalTypeCode(1), 101);
    EXPECT_EQ(SignalTypeCode(-1), 99);
    EXPECT_EQ(SignalTypeItemIndex(101), 1);
    EXPECT_EQ(SignalTypeItemIndex(0), -100);
}

TEST(SingleConversion, NearestSingleAndDefinedEdges)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    const double inf = std::numeric_limits<double>::infinity();

    // 0.2 has no exact single; the nearest single, widened back to double, is 0.20000000298023224.
    EXPECT_EQ(static_cast<double>(ToSingle(0.2)), 0.20000000298023224);
    EXPECT_EQ(ToSingle(4.0), 4.0f);
    EXPECT_EQ(ToSingle(-20.0), -20.0f);
    // 1e-9 is far below half a single step at 1.0 (that step is about 1.2e-7), so the sum rounds
    // down to 1.0f.
    EXPECT_EQ(ToSingle(1.0 + 1e-9), 1.0f);
    // 16777217 is 2^24 + 1, which lies midway between the singles 2^24 and 2^24 + 2; the tie goes
    // to the even mantissa, 2^24.
    EXPECT_EQ(ToSingle(16777217.0), 16777216.0f); // half way: to even

    // A NaN stays a NaN and keeps its sign.
    EXPECT_TRUE(std::isnan(ToSingle(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::signbit(ToSingle(-std::numeric_limits<double>::quiet_NaN())));

    // Doubles beyond the single range clamp to the largest finite single of the same sign instead
    // of becoming infinity, and infinity itself clamps the same way.
    EXPECT_EQ(ToSingle(static_cast<double>(kMax)), kMax);
    EXPECT_EQ(ToSingle(3.4028235e38), kMax); // just above, still rounds to the largest
    EXPECT_EQ(ToSingle(1e39), kMax);
    EXPECT_EQ(ToSingle(1e300), kMax);
    EXPECT_EQ(ToSingle(inf), kMax);
    EXPECT_EQ(ToSingle(-1e300), -kMax);
    EXPECT_EQ(ToSingle(-inf), -kMax);

    // 1e-300 underflows to zero, while 1e-40 falls in the subnormal single range and must equal
    // the plain cast.
    EXPECT_EQ(ToSingle(1e-300), 0.0f);
    EXPECT_EQ(ToSingle(1e-40), static_cast<float>(1e-40)); // a subnormal single
}

TEST(SingleConversion, SentAndReadBack)
{
    // Offsets 77 and 89 hold InputInitial and OutputEnd, each four bytes sent low byte first; 0.2f
    // is 0x3E4CCCCD and the clamped maximum is 0x7F7FFFFF.
    TInstrumentRequest r;
    r.InputInitial = ToSingle(0.2);
    r.OutputEnd = ToSingle(1e300);
    const auto bytes = InstrumentRequestToBytes(r);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 77, bytes.begin() + 81),
              (std::vector<uint8_t>{0xCD, 0xCC, 0x4C, 0x3E}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 89, bytes.begin() + 93),
              (std::vector<uint8_t>{0xFF, 0xFF, 0x7F, 0x7F}));

    TInstrumentAnswer a;
    a.InputInitial = r.InputInitial;
    // The answer holds a single, so reading it back widens the rounded value exactly; the result
    // is not 0.2.
    const double back = InstrumentAnswerFromBytes(InstrumentAnswerToBytes(a)).InputInitial;
    EXPECT_EQ(back, 0.20000000298023224);
}

TEST(AnswerValues, DataSourceTexts)
{
    EXPECT_STREQ(DataSourceText(0), "RAM 1. terület");
    EXPECT_STREQ(DataSourceText(1), "RAM 2. terület");
    EXPECT_STREQ(DataSourceText(2), "FRAM 1. terület");
    EXPECT_STREQ(DataSourceText(3), "FRAM 2. terület");
    EXPECT_STREQ(DataSourceText(4), "GYÁRI ALAPADATOK");
    EXPECT_STREQ(DataSourceText(5), "????");
    EXPECT_STREQ(DataSourceText(255), "????");
}

TEST(AnswerValues, FirmwareVersionAndWorkingTime)
{
    // The version number is year * 10000 + month * 100 + day, so 2017, 3, 20 gives 20170320; the
    // widest inputs give 655350000 + 25500 + 255 = 655375755, which is below 2^32.
    EXPECT_EQ(FirmwareVersionNumber(2017, 3, 20), 20170320u);
    EXPECT_EQ(FirmwareVersionNumber(2013, 11, 28), 20131128u);
    EXPECT_EQ(FirmwareVersionNumber(0, 0, 0), 0u);
    EXPECT_EQ(FirmwareVersionNumber(65535, 255, 255), 655375755u); // the largest, still 32 bits

    // SplitWorkingMinutes divides by 60: 1505 is 25 * 60 + 5, and 4294967295 is 71582788 * 60 +
    // 15.
    EXPECT_EQ(SplitWorkingMinutes(0).Hours, 0u);
    EXPECT_EQ(SplitWorkingMinutes(0).Minutes, 0u);
    EXPECT_EQ(SplitWorkingMinutes(1505).Hours, 25u);
    EXPECT_EQ(SplitWorkingMinutes(1505).Minutes, 5u);
    EXPECT_EQ(SplitWorkingMinutes(0xFFFFFFFFu).Hours, 71582788u); // unsigned, no sign
    EXPECT_EQ(SplitWorkingMinutes(0xFFFFFFFFu).Minutes, 15u);

    // -200 and anything below it count as no reading, and so does NaN, which passes no comparison.
    EXPECT_FALSE(HasTemperatureReading(-200.0));
    EXPECT_FALSE(HasTemperatureReading(-250.0));
    EXPECT_TRUE(HasTemperatureReading(-199.9));
    EXPECT_FALSE(HasTemperatureReading(std::numeric_limits<double>::quiet_NaN()));
}

TEST(MeasuringRangeTable, RowsAndRangesWithoutARow)
{
    // FindMeasuringRange points into the seven-row table for codes 0 to 6 and returns nullptr for
    // any code outside that, negative or large.
    ASSERT_EQ(MeasuringRanges.size(), 7u);
    for (int r = 0; r < kMeasuringRangeCount; ++r)
        EXPECT_EQ(FindMeasuringRange(r), &MeasuringRanges[static_cast<std::size_t>(r)]);
    for (int r : {-1, 7, 8, 255, 1 << 30})
        EXPECT_EQ(FindMeasuringRange(r), nullptr) << r;

    const TMeasuringRange& first = MeasuringRanges[0];
    EXPECT_STREQ(first.Name, "-200 mV ... +200 mV");
    EXPECT_STREQ(first.DisplayFormat, "##0.00");
    EXPECT_STREQ(first.EditFormat, "##0.00000");
    EXPECT_STREQ(first.Unit, "mV");
    EXPECT_EQ(first.Scale, 1000.0);
    EXPECT_STREQ(first.InputTerminal, "IN+: terminal 9 (Uin1)");
    EXPECT_STREQ(first.CalibrationValue, "0,2 V");

    // EncodeRangeForce(7) is 0x86, and taking kForceActive off it leaves 6, the row of this last
    // range.
    const TMeasuringRange& last = MeasuringRanges[6];
    EXPECT_STREQ(last.Name, "-25 mA ... +25 mA");
    EXPECT_STREQ(last.Unit, "mA");
    EXPECT_EQ(last.Scale, 1.0);
    EXPECT_STREQ(last.InputTerminal, "IN+: terminal 8 (Iin)");
    EXPECT_STREQ(last.CalibrationValue, "20 mA");

    // A range force names its table row.
    EXPECT_EQ(FindMeasuringRange(EncodeRangeForce(7) - kForceActive), &MeasuringRanges[6]);
}

} // namespace

/*
 * Out-of-line helpers of the code tables: the data-source text lookup and two readings of answer
 * fields.
 */
#include "InstrumentCodes.h"

#include "InstrumentRecords.h"

const char* DataSourceText(uint8_t code)
{
    static constexpr std::array<const char*, 5> kTexts{
        "RAM 1. terület", "RAM 2. terület", "FRAM 1. terület", "FRAM 2. terület", "GYÁRI ALAPADATOK"};
    // Codes 0..4 index the table; any code from 5 up gives the placeholder.
    return code < kTexts.size() ? kTexts[code] : "????";
}

uint32_t FirmwareVersionNumber(const TInstrumentAnswer& answer)
{
    return FirmwareVersionNumber(answer.FirmwareYear, answer.FirmwareMonth, answer.FirmwareDay);
}

bool HasCalibrationDate(const TInstrumentAnswer& answer)
{
    return answer.CalibrationYear != 0;
}

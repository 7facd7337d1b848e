/*
 * Implements the byte-vector writer and reader behind the record byte codecs, and the codecs that
 * run the link templates over them. Values are little-endian; a read that would pass the end
 * returns 0 and does not move the position.
 */
#include "InstrumentRecords.h"

#include <bit>

void TRecordBytesWriter::Append(uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        FBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void TRecordBytesWriter::MBWriteSingle(float value)
{
    // bit_cast puts the IEEE single's bit pattern as four bytes, low byte first.
    Append(std::bit_cast<uint32_t>(value), 4);
}

uint32_t TRecordBytesReader::Take(std::size_t width)
{
    // Comparing width with the size first keeps size - width from wrapping below zero.
    if (width > FBytes.size() || FPosition > FBytes.size() - width)
        return 0;
    uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(FBytes[FPosition + i]) << (8 * i);
    FPosition += width;
    return value;
}

float TRecordBytesReader::MBReadSingle()
{
    return std::bit_cast<float>(Take(4));
}

std::vector<uint8_t> InstrumentRequestToBytes(const TInstrumentRequest& request, TRecordEdition edition)
{
    TRecordBytesWriter writer;
    PutInstrumentRequest(writer, request, edition);
    return writer.Bytes();
}

std::vector<uint8_t> InstrumentAnswerToBytes(const TInstrumentAnswer& answer, TRecordEdition edition)
{
    TRecordBytesWriter writer;
    PutInstrumentAnswer(writer, answer, edition);
    return writer.Bytes();
}

TInstrumentRequest InstrumentRequestFromBytes(std::span<const uint8_t> bytes, TRecordEdition edition)
{
    TRecordBytesReader reader(bytes);
    return GetInstrumentRequest(reader, edition);
}

TInstrumentAnswer InstrumentAnswerFromBytes(std::span<const uint8_t> bytes, TRecordEdition edition)
{
    TRecordBytesReader reader(bytes);
    return GetInstrumentAnswer(reader, edition);
}

// The current edition's window decoding any answer: the bytes become the
// data of an answer frame with a good CRC (any length, also shorter or
// longer than the answer record), handed to the window's link component as
// it comes from the port. The window shows it with maker access, so that
// every page decodes. What must hold: no crash, nothing read past a table
// (the sanitizers and the library's bounds checks of this build watch
// that), and the window takes the next answer as well. An input whose first
// byte is 0xFF comes as it is: its firmware year is none the window
// supports, so the refusal is decoded too (and the window that refused is
// replaced for the next input). Any other comes with a firmware the window
// supports, so that one window serves many inputs.
#include "FuzzTargets.h"
#include "FuzzWindows.h"

#include "FormMain.h"
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"
#include "mb_test_access.h"

namespace qmfuzz {

int window_answer(const uint8_t* data, size_t size)
{
    // A frame carries at most the transmit block's data bytes.
    if (size > TMB::kMaxDataPosition)
        return 0;
    const std::vector<uint8_t> answer = size > 0 && data[0] == 0xFF ? std::vector<uint8_t>(data, data + size)
                                                                    : WithSupportedFirmware(data, size);
    TForm_Main& form = CurrentWindow();
    int ends = 0;
    const TMasterEvent windowHandler = form.MB1->OnMBMasterEndOfEvent;
    form.MB1->OnMBMasterEndOfEvent = [&](TMBStatus status, const QString& text) {
        ++ends;
        windowHandler(status, text);
    };
    TMBTestAccess::Feed(*form.MB1, AnswerWire(answer.data(), answer.size()));
    form.MB1->OnMBMasterEndOfEvent = windowHandler;
    FUZZ_CHECK(ends == 1, "the answer was not taken once");
    FUZZ_CHECK(form.MB1->MBReceivedDataNumber() == answer.size(), "the answer's data count is wrong");
    // The window decoded this answer: the firmware it read is the record's.
    const TInstrumentAnswer record = InstrumentAnswerFromBytes(answer);
    FUZZ_CHECK(form.FirmwareVersion() == FirmwareVersionNumber(record), "the window did not decode the answer");
    return 0;
}

} // namespace qmfuzz

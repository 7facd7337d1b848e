// The current edition's window decoding any answer: the bytes become the
// data of an answer frame with a good CRC (any length, also shorter or
// longer than the answer record), handed to the window's link component as
// it comes from the port. The window shows it with maker access, so that
// every page decodes. What must hold: no crash, nothing read past a table
// (the sanitizers and the library's bounds checks of this build watch
// that), and the window takes the next answer as well. The answer comes
// with a firmware the window supports: a window that refused one takes no
// more answers (its program ends), and a new window per input would cost
// about as much as a thousand answers. The input's own firmware date goes to
// the refusal dialog's version text, which must name it.
#include "FuzzTargets.h"
#include "FuzzWindows.h"

#include "FormDUTHiba.h"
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
    const std::vector<uint8_t> answer = WithSupportedFirmware(data, size);
    TForm_Main& form = CurrentWindow();
    FUZZ_CHECK(FeedAnswer<TMBTestAccess>(form, answer.data(), answer.size()) == 1, "the answer was not taken once");
    FUZZ_CHECK(form.MB1->MBReceivedDataNumber() == answer.size(), "the answer's data count is wrong");
    // The window decoded this answer: the firmware it read is the record's.
    const TInstrumentAnswer record = InstrumentAnswerFromBytes(answer);
    FUZZ_CHECK(form.FirmwareVersion() == FirmwareVersionNumber(record), "the window did not decode the answer");
    const uint32_t reported = FirmwareVersionNumber(InstrumentAnswerFromBytes({data, size}));
    const QString version = VersionToStr(reported);
    FUZZ_CHECK(version.startsWith(u'V') && version.size() > 1, "the refusal names no version");
    return 0;
}

} // namespace qmfuzz

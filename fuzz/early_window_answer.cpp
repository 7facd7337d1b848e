// The earlier edition's window decoding any answer, as window_answer does
// for the current one: the bytes become the data of an answer frame with a
// good CRC (any length, also shorter or longer than the earlier 88-byte
// answer record), handed to the window's earlier link component as it comes
// from the port; the window shows it with maker access. What must hold: no
// crash, nothing read past a table (the sanitizers and the library's bounds
// checks of this build watch that), every answer decoded in the earlier
// record's layout (the edition has no firmware check), and the next answer
// taken as well.
#include "FuzzTargets.h"
#include "FuzzWindows.h"

#include "EarlyFormMain.h"
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"
#include "early_mb_test_access.h"

namespace qmfuzz {

int early_window_answer(const uint8_t* data, size_t size)
{
    // A frame carries at most the transmit block's data bytes.
    if (size > early::TEarlyMB::kMaxDataPosition)
        return 0;
    early::TEarlyForm_Main& form = EarlyWindow();
    FUZZ_CHECK(FeedAnswer<early::TEarlyMBTestAccess>(form, data, size) == 1, "the answer was not taken once");
    FUZZ_CHECK(form.MB1->MBReceivedDataNumber() == size, "the answer's data count is wrong");
    // The window decoded this answer: the firmware it read is the record's.
    const TInstrumentAnswer record = InstrumentAnswerFromBytes({data, size}, TRecordEdition::Early);
    FUZZ_CHECK(form.FirmwareVersion() == FirmwareVersionNumber(record), "the window did not decode the answer");
    return 0;
}

} // namespace qmfuzz

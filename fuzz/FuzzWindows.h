// The windows the decode targets share: one window of each program, made on
// first use with maker access in a scratch folder (no settings file), never
// shown, kept for every input; and the wire bytes of an answer for them.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class TForm_Main;
namespace early {
class TEarlyForm_Main;
}

namespace qmfuzz {

// The nibble-pair wire bytes of an answer to address 1 with code 0 (OK) that
// carries the given data, with a good CRC.
QByteArray AnswerWire(const uint8_t* data, size_t size);

// Hands the data to the window's link component as an answer frame arriving
// from the port (Access: that component's test access), and returns how
// many end events reached the window's own handler.
template <class Access, class Form>
int FeedAnswer(Form& form, const uint8_t* data, size_t size)
{
    int ends = 0;
    const auto windowHandler = form.MB1->OnMBMasterEndOfEvent;
    form.MB1->OnMBMasterEndOfEvent = [&](auto status, const QString& text) {
        ++ends;
        windowHandler(status, text);
    };
    Access::Feed(*form.MB1, AnswerWire(data, size));
    form.MB1->OnMBMasterEndOfEvent = windowHandler;
    return ends;
}

// The current program's window. A window that refused a firmware takes no
// more answers (its program is ending): the next call makes a new one.
TForm_Main& CurrentWindow();

// The data of an answer with the firmware date replaced by the newest one
// the current program supports, so that the window keeps taking answers (a
// new window costs about as much as a thousand answers). Data shorter than
// the date is lengthened to hold it.
std::vector<uint8_t> WithSupportedFirmware(const uint8_t* data, size_t size);
// The earlier program's window.
early::TEarlyForm_Main& EarlyWindow();

} // namespace qmfuzz

// The windows the decode targets share: one window of each program, made on
// first use with maker access in a scratch folder (no settings file), never
// shown, kept for every input; and the wire bytes of an answer for them.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

class TForm_Main;
namespace early {
class TForm_Main;
}

namespace qmfuzz {

// The nibble-pair wire bytes of an answer to address 1 with code 0 (OK) that
// carries the given data, with a good CRC.
QByteArray AnswerWire(const uint8_t* data, size_t size);

// The current program's window.
TForm_Main& CurrentWindow();
// The earlier program's window.
early::TForm_Main& EarlyWindow();

} // namespace qmfuzz

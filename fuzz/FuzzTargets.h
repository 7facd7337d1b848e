// The fuzz targets. Each takes any bytes, runs them through one part of the
// program and checks what must hold there; a check that fails prints what
// went wrong and aborts, as a sanitizer does. The same functions serve the
// libFuzzer programs (FuzzMain.cpp, clang with QM_FUZZ) and the replay test
// of the normal suite (FuzzReplay.cpp), which runs each target on its
// committed seeds and on every input that once made it fail.
//
// The targets that build widgets need a QApplication (offscreen); the caller
// makes it first. Each target keeps what it builds for the next input: the
// link components are brought back to a fresh receiver before each input,
// so that an input does the same on its own as after any other; the windows
// take each answer as the program takes one answer after another, with the
// firmware check as if it were the first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qmfuzz {

// The receive path of the link component, current and earlier, in every
// mode; the first byte chooses the component and mode, the second how the
// bytes are split into chunks. An intact frame follows them, in chunks that
// the bytes choose.
int mb_receive(const uint8_t* data, size_t size);
// The answer decode of the current edition's window: the bytes are the data
// of an answer frame with a good CRC, handed to the window's link component.
int window_answer(const uint8_t* data, size_t size);
// The same for the earlier edition's window and its shorter answers.
int early_window_answer(const uint8_t* data, size_t size);
// The Settings page's read-back: the read button is pressed, then an answer
// as for window_answer comes in and loads its settings into the editor.
int settings_readback(const uint8_t* data, size_t size);
// Releases the components and windows the targets keep between inputs
// (before the application object goes).
void FinishTargets();
// Releases the link components of mb_receive (part of FinishTargets).
void FinishLinkReceive();
// The settings file: any content is read; a value the program writes reads
// back, also from the file written.
int profile_file(const uint8_t* data, size_t size);
// The settings editor's number texts: any text converts or is refused, an
// output value only within the single range; a single reads back from the
// text the editor shows for it, and the edits' texts convert again.
int settings_number(const uint8_t* data, size_t size);

// Prints where and what, and aborts.
[[noreturn]] void Fail(const char* file, int line, const char* what);

} // namespace qmfuzz

#define FUZZ_CHECK(condition, what)                            \
    do {                                                       \
        if (!(condition))                                      \
            ::qmfuzz::Fail(__FILE__, __LINE__, (what));        \
    } while (false)

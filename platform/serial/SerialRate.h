#pragma once
// Rate access through the termios2 interface (kept apart from <termios.h>).

#include <cstdint>

namespace mbserial::detail {

// Sets input and output rate to `rate` bits per second with BOTHER; false with errno set on failure.
bool SetArbitraryRate(int fd, uint32_t rate);
// Output rate in bits per second as the driver reports it; 0 on failure.
uint32_t ReadRate(int fd);

}  // namespace mbserial::detail

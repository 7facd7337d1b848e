/*
 * Maps a table of command buttons to request bits, and clears the buttons that an answer
 * acknowledges.
 */
#include "CommandButtons.h"

#include "SpeedButton.h"

uint8_t PressedCommandBits(std::span<const TCommandButton> buttons)
{
    uint8_t bits = 0;
    for (const TCommandButton& b : buttons)
        if (b.Button->Down())
            bits |= b.Bit;
    return bits;
}

uint8_t ReleaseAcknowledged(std::span<const TCommandButton> buttons, uint8_t ackBits)
{
    uint8_t released = 0;
    for (const TCommandButton& b : buttons)
        if ((ackBits & b.Bit) && b.Button->Down()) {
            b.Button->SetDown(false);
            released |= b.Bit;
        }
    return released;
}

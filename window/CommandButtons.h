// Command buttons: toggle speed buttons whose bit goes out in every request
// while they are down, until an answer acknowledges the same bit. A part
// keeps one table of its buttons for both directions.
#pragma once

#include <cstdint>
#include <span>

class TSpeedButton;

struct TCommandButton {
    uint8_t Bit; // cb... bit of the request, and of the answer's acknowledge byte
    TSpeedButton* Button;
};

// The bits of the buttons that are down.
uint8_t PressedCommandBits(std::span<const TCommandButton> buttons);

// Releases each button that is down and whose bit the answer acknowledges
// (a bit whose button is already up changes nothing); setting a button's
// state from code runs no click handler. Returns the bits of the buttons it
// released.
uint8_t ReleaseAcknowledged(std::span<const TCommandButton> buttons, uint8_t ackBits);

// One part of the main window: a page of its page control, the system box or
// the ADC box. A part owns its controls, their handlers and its fields. It
// meets the instrument only through the exchange records: it puts its own
// fields into every request and shows its own fields of every good answer;
// it never sees the link component. The window calls its parts in turn and
// keeps the order of effects between them.
#pragma once

#include "CommandButtons.h"
#include "InstrumentRecords.h"
#include "Language.h"

#include <cstdint>
#include <span>

class TWindowPart {
public:
    virtual ~TWindowPart() = default;

    // Gives the fields the values the window's creation handler sets.
    virtual void SetStartValues() {}
    // Writes the text of id into the part's controls where it goes there.
    virtual void ApplyText(TTextId /*id*/, const TLanguageTexts& /*texts*/) {}
    // The link's port was opened: a poll cycle begins.
    virtual void PortOpened() {}

    // Command bits of the part's command buttons that are down.
    uint8_t CommandBits() const { return PressedCommandBits(CommandButtons()); }
    // Puts the part's own fields into a request.
    virtual void PutRequestFields(TInstrumentRequest& /*request*/) {}
    // Shows fields of the request that is about to be sent.
    virtual void ShowRequest(const TInstrumentRequest& /*request*/) {}

    // Releases the part's command buttons whose bits an answer acknowledges.
    virtual void Acknowledge(uint8_t ackBits) { ReleaseAcknowledged(CommandButtons(), ackBits); }
    // Shows the part's own fields of a good answer.
    virtual void ShowAnswer(const TInstrumentAnswer& /*answer*/) {}

protected:
    // The part's command buttons: one table for the bits of its requests and
    // the acknowledges that release them.
    virtual std::span<const TCommandButton> CommandButtons() const { return {}; }
};

// Undoing or redoing a change: the fields the record names go from its snapshot into
// the element, and the snapshot takes what the element held, ready for the way back.
#pragma once

#include "editing/Undo.h"

namespace orvane {

void ExchangeNamedFields(TUndoRecord& record, TWatchModel& element, TWatchElements& elements);

// True when the element now reads other bytes (device, reference, address, type).
bool LocationChanged(const TSetData& before, const TSetData& after);

}  // namespace orvane

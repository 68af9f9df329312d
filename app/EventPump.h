// The event pump of a long handler: handles the events pending now, so the
// window repaints and commands (Cancel Convert above all) run between two
// steps of the handler.
#pragma once

namespace glim {

// Handles pending events until none is left. Events that keep arriving while
// it works (a 1 ms timer's ticks) end it after a bounded number of rounds,
// so the handler it serves still moves on.
void ProcessPendingEvents();

} // namespace glim

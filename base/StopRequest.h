// A stop asked for from outside the program (Ctrl-C, SIGTERM, SIGHUP),
// noted by a signal handler and seen by whatever waits on the way: a run
// between two pictures, and a read waiting for a pipe's next bytes on any
// thread.
#pragma once

namespace glim {

// Notes the signal, unless one is noted already. Safe in a signal handler.
void NoteStopRequest(int sig) noexcept;
// The signal noted, 0 while none was.
int StopRequestSignal() noexcept;
// Forgets a signal noted before: a new run starts unstopped.
void ClearStopRequest() noexcept;

} // namespace glim

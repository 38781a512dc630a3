// Raises the calling thread to a real-time priority so that the worker keeps up with
// the line while it sleeps only a millisecond between polls.
#pragma once

namespace buslink {

// False when the system refuses (no privilege); the caller carries on at normal priority.
bool raiseThreadPriority();

}  // namespace buslink

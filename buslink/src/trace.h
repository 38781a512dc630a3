// Debug trace of the library: technical lines for developers. They go to standard error
// when the environment variable BUSLINK_TRACE is set, and nowhere otherwise.
#pragma once

namespace buslink {

bool traceEnabled();
void trace(const char* text);

}  // namespace buslink

/*
 * Decides once, at the first call, whether tracing is on; later changes to the environment are
 * ignored.
 */
#include "trace.h"

#include <cstdio>
#include <cstdlib>

namespace buslink {

bool traceEnabled() {
    static const bool enabled = std::getenv("BUSLINK_TRACE") != nullptr;
    return enabled;
}

void trace(const char* text) {
    if (traceEnabled()) {
        std::fputs(text, stderr);
    }
}

}  // namespace buslink

#include "trace.h"

#include <cstdio>
#include <cstdlib>

namespace buslink {

void trace(const char* text) {
    static const bool enabled = std::getenv("BUSLINK_TRACE") != nullptr;
    if (enabled) {
        std::fputs(text, stderr);
    }
}

}  // namespace buslink

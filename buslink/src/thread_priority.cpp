#include "thread_priority.h"

#include <pthread.h>
#include <sched.h>

namespace buslink {

bool raiseThreadPriority() {
    sched_param parameters{};
    // The lowest real-time priority is enough to win over every normal thread.
    parameters.sched_priority = sched_get_priority_min(SCHED_FIFO);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
}

}  // namespace buslink

#include "core/Workers.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace dm {

int WorkerCount() {
#if defined(__EMSCRIPTEN__)
    // A browser's threads come from a pool made as the page starts (see kBrowserWorkers); a
    // job that asks for more waits on threads that can only start once the page's main
    // thread is free again, which it is not while it waits for the job.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(cores, 1, kBrowserWorkers);
#elif defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace dm

#pragma once
// How many threads a parallel job should use: the cores this process may run on. A process
// pinned to one core (taskset, a container's cpuset) gets one worker, not one per core of the
// machine, which would only take turns on that core.

namespace dm {

// In the browser at most this many: the page starts a pool of twice as many threads, so a
// job always finds its workers ready, with room for the few the libraries keep.
inline constexpr int kBrowserWorkers = 4;

int WorkerCount();

}  // namespace dm

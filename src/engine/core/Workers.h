#pragma once
// How many threads a parallel job should use: the cores this process may run on. A process
// pinned to one core (taskset, a container's cpuset) gets one worker, not one per core of the
// machine, which would only take turns on that core.

namespace dm {

int WorkerCount();

}  // namespace dm

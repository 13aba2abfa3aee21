#pragma once

#include <cstddef>

namespace tarnwick {

// The processors this process may run on (its affinity mask), at least 1. Under taskset or a
// cgroup's cpuset this is the cores given, where std::thread::hardware_concurrency() still says
// all of the machine's.
std::size_t UsableProcessors();

}  // namespace tarnwick

#pragma once

#include <cstddef>

namespace tarnwick {

// What the process may still use: the least of MemAvailable, its cgroup's memory limit less
// what the cgroup uses (where a limit is set), the address space its RLIMIT_AS leaves (where
// one is set), and physical memory. Asked afresh each time, so the memory that open windows
// already hold counts.
std::size_t UsableMemory();

// The share of memory that one file read whole may take at most, with what is built from it:
// half of what the process may still use for a member file (its bytes and its line table), an
// eighth of physical memory for an index, which is read whole before its first line is looked
// at.
std::size_t MemberMemoryLimit();
std::size_t IndexMemoryLimit();

}  // namespace tarnwick

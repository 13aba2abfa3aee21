#pragma once

// The search folder's entry points for tests, benchmarks and fuzz targets: the program calls
// none of them. Each is defined beside what it reaches into.

#include <cstddef>

namespace tarnwick {

// The bytes this thread has handed to the regex automaton so far, every call's text from where
// it starts to where it ends: the steps of a search, counted whatever the machine's speed.
std::size_t RegexBytesScannedForTesting();

}  // namespace tarnwick

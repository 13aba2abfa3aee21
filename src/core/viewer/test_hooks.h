#pragma once

// The viewer folder's entry points for tests and benchmarks: the program calls none of them.

#include <cstddef>
#include <functional>
#include <string>

namespace tarnwick {

// Every member file read after this is taken as if `hook(path)` empty lines came before its
// text (for the line counts and numbers only: the lines are not made), so that a test reaches
// line numbers and counts past 2^31 without such a file. An empty hook ends it.
void SetTestLinesBeforeForTesting(std::function<std::size_t(const std::string& path)> hook);

}  // namespace tarnwick

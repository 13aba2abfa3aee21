#pragma once

// The ui/search folder's entry points for tests: the program calls none of them.

#include <cstddef>
#include <functional>
#include <string>

// Called on the compile's own thread with the pattern before each regular expression of Find
// all is compiled (set while no compile runs): a test holds a compile in it.
void SetFindAllCompileHookForTesting(std::function<void(const std::string& pattern)> hook);

// Called on the pass's thread each time Find all's pass says how far into a large member it is
// (set while no pass runs): a test holds the pass inside a member in it.
void SetFindAllProgressHookForTesting(
    std::function<void(std::size_t searched, std::size_t size)> hook);

// Called on the pass's thread each time Find all's pass has handed rows, counts or problems to
// the window, once the window has taken them: while it is set, the pass waits for that take
// before it goes on (set while no pass runs). A test looks at the window at every hand-over.
void SetFindAllHandOverHookForTesting(std::function<void()> hook);

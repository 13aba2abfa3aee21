#pragma once

// The ui/search folder's entry points for tests: the program calls none of them.

#include <functional>
#include <string>

// Called on the compile's own thread with the pattern before each regular expression of Find
// all is compiled (set while no compile runs): a test holds a compile in it.
void SetFindAllCompileHookForTesting(std::function<void(const std::string& pattern)> hook);

#pragma once

#include <string>

namespace tarnwick {

// Why a member that failed the readability test was not searched: it is not on disk, or it is
// there and cannot be read (the reason as strerror gives it, "Permission denied"), or its name
// leaves the index's directory.
struct SkippedMember {
    bool missing = false;
    std::string reason;
    bool outside = false;  // its name leaves the index's directory
};

// The reason from the errno the pass's readability test met (0: a name that leaves the index's
// directory), so that a sink need not ask the file system again.
SkippedMember SkippedFor(int refusal);

// Looks again at `path` (the member's full path) after it failed the test.
SkippedMember WhySkipped(const std::string& path);

}  // namespace tarnwick

#pragma once

#include <string>

namespace tarnwick {

// Why a member that failed the readability test was not searched: it is not on disk, or it is
// there and cannot be read (the reason as strerror gives it, "Permission denied").
struct SkippedMember {
    bool missing = false;
    std::string reason;
};

// Looks again at `path` (the member's full path) after it failed the test.
SkippedMember WhySkipped(const std::string& path);

}  // namespace tarnwick

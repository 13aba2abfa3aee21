#pragma once

#include <string>

namespace tarnwick {

// Why a member that failed the readability test cannot be read, where that is more than its
// absence: "permission denied" for a file that is there but may not be read; empty otherwise.
std::string UnreadableReason(const std::string& path);

}  // namespace tarnwick

/*
 * Existence is tested before read access, so an unreachable path gives an empty string and only
 * EACCES on reading gives a reason.
 */
#include "core/viewer/unreadable_reason.h"

#include <cerrno>

#include <unistd.h>

namespace tarnwick {

std::string UnreadableReason(const std::string& path) {
    if (::access(path.c_str(), F_OK) != 0) return {};
    if (::access(path.c_str(), R_OK) == 0 || errno != EACCES) return {};
    return "permission denied";
}

}  // namespace tarnwick

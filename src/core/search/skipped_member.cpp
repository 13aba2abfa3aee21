#include "core/search/skipped_member.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "core/common/path_at.h"

namespace tarnwick {

SkippedMember SkippedFor(int refusal) {
    if (refusal == 0) return {false, "its name leaves the index directory", true};
    return {refusal == ENOENT || refusal == ENOTDIR, std::strerror(refusal)};
}

SkippedMember WhySkipped(const std::string& path) {
    const PathAt at(path);
    int error = at.error();
    if (error == 0) error = ::faccessat(at.directory(), at.name(), F_OK, 0) == 0 ? 0 : errno;
    if (error == ENOENT || error == ENOTDIR) return SkippedFor(error);
    // It is there: the read test failed, or a name that leaves the index directory.
    if (error == 0 && ::faccessat(at.directory(), at.name(), R_OK, 0) != 0) error = errno;
    return SkippedFor(error);
}

}  // namespace tarnwick

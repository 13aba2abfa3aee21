/*
 * Splits an overlong path at its last slash and walks the directory part with openat, each step
 * starting from the descriptor before it. A failed step stores its errno and stops the walk, so
 * error() comes before any use of directory(). owned_ keeps the destructor from closing AT_FDCWD.
 */
#include "core/common/path_at.h"

#include <cerrno>
#include <climits>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace tarnwick {

PathAt::PathAt(const std::string& path) : directory_(AT_FDCWD) {
    if (path.size() < PATH_MAX) {
        name_ = path;
        return;
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {  // one name too long: the call says so
        name_ = path;
        return;
    }
    name_ = path.substr(slash + 1);
    std::string_view rest = std::string_view(path).substr(0, slash);
    if (path.front() == '/') {
        directory_ = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (directory_ < 0) {
            error_ = errno;
            return;
        }
        owned_ = true;
    }
    // Each step opens as many whole components as fit below PATH_MAX.
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        if (rest.empty()) break;
        std::size_t cut = rest.size();
        if (cut >= PATH_MAX) {
            // With PATH_MAX 4096 the slash is at index 4095 at most: 4095 bytes and the NUL still
            // fit.
            cut = rest.rfind('/', PATH_MAX - 1);
            if (cut == std::string_view::npos || cut == 0) {  // one component too long to name
                error_ = ENAMETOOLONG;
                return;
            }
        }
        // Leading slashes are gone by now; with one, openat would ignore directory_ and start at
        // the root.
        const std::string stretch(rest.substr(0, cut));
        rest.remove_prefix(cut);
        const int next = ::openat(directory_, stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            error_ = errno;
            return;
        }
        if (owned_) ::close(directory_);
        directory_ = next;
        owned_ = true;
    }
}

PathAt::~PathAt() {
    if (owned_) ::close(directory_);
}

}  // namespace tarnwick

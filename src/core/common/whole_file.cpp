#include "core/common/whole_file.h"

#include "core/common/large_buffer.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

WholeFile failure(const std::string& path, const std::string& reason) {
    return WholeFile{false, {}, "Cannot read file \"" + path + "\": " + reason};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

WholeFile ReadWholeFile(const std::string& path) {
    // O_NONBLOCK so that a FIFO or a device is opened at once and then refused below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return failure(path, std::strerror(errno));

    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return failure(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return failure(path, "it is a directory");
    if (!S_ISREG(info.st_mode)) return failure(path, "it is not a regular file");

    WholeFile result;
    try {
        ReserveLargeBuffer(result.bytes, static_cast<std::size_t>(info.st_size));
        result.bytes.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::exception&) {  // bad_alloc or length_error
        return failure(path, "it is too large to hold in memory");
    }

    // Read to end of file, not just st_size bytes: the file may have grown since fstat.
    std::size_t filled = 0;
    for (;;) {
        ssize_t n;
        if (filled < result.bytes.size()) {
            n = ::read(fd.get(), result.bytes.data() + filled, result.bytes.size() - filled);
        } else {
            char more[65536];
            n = ::read(fd.get(), more, sizeof more);
            if (n > 0) {
                try {
                    result.bytes.append(more, static_cast<std::size_t>(n));
                } catch (const std::exception&) {
                    return failure(path, "it is too large to hold in memory");
                }
                filled += static_cast<std::size_t>(n);
                continue;
            }
        }
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(path, std::strerror(errno));
        }
        filled += static_cast<std::size_t>(n);
    }
    result.bytes.resize(filled);  // shorter if the file shrank since fstat
    result.ok = true;
    return result;
}

}  // namespace tarnwick

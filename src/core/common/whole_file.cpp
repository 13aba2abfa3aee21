#include "core/common/whole_file.h"

#include "core/common/large_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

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

void FileBuffer::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    // Grow by half again at least, so a file that grows while read costs few copies.
    const std::size_t grown = std::max(capacity, capacity_ + capacity_ / 2);
    std::unique_ptr<char[]> larger(new char[grown]);  // default-initialised: no zero-fill
    if (size_ > 0) std::memcpy(larger.get(), data_.get(), size_);
    data_ = std::move(larger);
    capacity_ = grown;
}

void FileBuffer::Assign(std::string_view bytes) {
    size_ = 0;
    Reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
}

bool ReadWholeFileInto(const std::string& path, FileBuffer& buffer, std::string& error) {
    buffer.clear();
    auto fail = [&](const std::string& reason) {
        buffer.clear();
        error = failure(path, reason).error;
        return false;
    };
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return fail("it is a directory");
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");

    // One byte more than the size, so that reaching the end of an unchanged file takes no growth.
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size >= std::numeric_limits<std::size_t>::max() / 2)
        return fail("it is too large to hold in memory");
    for (std::size_t want = static_cast<std::size_t>(size) + 1;;) {
        try {
            buffer.Reserve(want);
        } catch (const std::bad_alloc&) {
            return fail("it is too large to hold in memory");
        }
        // Read to end of file, not just st_size bytes: the file may have grown since fstat.
        const ssize_t n = ::read(fd.get(), buffer.data_.get() + buffer.size_,
                                 buffer.capacity_ - buffer.size_);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        buffer.size_ += static_cast<std::size_t>(n);
        want = buffer.size_ + (buffer.size_ < buffer.capacity_ ? 0 : 65536);
        if (buffer.size_ > std::numeric_limits<std::size_t>::max() / 2)
            return fail("it is too large to hold in memory");
    }
}

}  // namespace tarnwick

#include "core/common/whole_file.h"

#include "core/common/path_at.h"
#include "core/common/processors.h"
#include "core/common/side_by_side.h"
#include "core/common/test_hooks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

std::string ReadError(const std::string& path, const std::string& reason) {
    return "Cannot read file \"" + path + "\": " + reason;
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

std::function<void(std::size_t)>& ReadHook() {
    static std::function<void(std::size_t)> hook;
    return hook;
}

std::function<void()>& OpenHook() {
    static std::function<void()> hook;
    return hook;
}

bool IsMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// A member of this size or more is held to the member limit of the moment, not the one asked
// at the first read.
constexpr std::size_t kAskAgainFrom = std::size_t{64} << 20;

// How much of a slice is read before it is looked at for a NUL.
constexpr std::size_t kNulCheckPiece = std::size_t{16} << 20;

// Reads up to `length` bytes at `offset`, on to the end of the file; the count read, or -1
// with errno set. A read that comes back short exactly at `knownEnd` (the size fstat gave) is
// taken as the end, without a further read to hear it from the kernel.
long long ReadAt(int fd, char* into, std::size_t length, std::size_t offset,
                 std::size_t knownEnd = SIZE_MAX) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<std::size_t>(n);
        if (done < length && offset + done == knownEnd) break;
    }
    return static_cast<long long>(done);
}

// The first `size` bytes by a few threads, each into its own slice (whole huge pages, so no
// two threads fault in the same page). Returns how many bytes lie read from the start on: all
// of them, or fewer when the file shrank (the first short slice ends it); -1 with errno set.
// With `upToNul`, each slice is read a piece at a time and a NUL ends the read: a slice stops
// at its first NUL, and at the next piece once a slice before it has met one; only the pieces
// read are touched (a sparse file of gigabytes with a few bytes of text costs those bytes).
long long ReadSlices(int fd, ByteBlock& block, std::size_t size, bool upToNul,
                     const std::atomic<bool>* stop) {
    const std::size_t cores = UsableProcessors();
    const std::size_t threads = std::min<std::size_t>(4, cores);
    const std::size_t unit = ByteBlock::kAlignment;
    const std::size_t sliceSize = (size / threads + unit - 1) / unit * unit;
    struct Slice {
        std::size_t offset = 0, length = 0;
        long long read = 0;
        int error = 0;
        std::size_t nul = SIZE_MAX;  // the first NUL in it, from the file's start
    };
    std::vector<Slice> slices;
    for (std::size_t offset = 0; offset < size; offset += sliceSize)
        slices.push_back({offset, std::min(sliceSize, size - offset)});
    std::atomic<std::size_t> firstNul{SIZE_MAX};
    auto work = [&](std::size_t k) {
        Slice& slice = slices[k];
        char* into = block.data() + slice.offset;
        const std::size_t piece = upToNul ? kNulCheckPiece : slice.length;
        for (std::size_t done = 0; done < slice.length;) {
            if (upToNul && firstNul.load(std::memory_order_relaxed) < slice.offset) break;
            if (stop && stop->load(std::memory_order_relaxed)) {
                slice.read = -1;
                slice.error = ECANCELED;
                return;
            }
            const std::size_t length = std::min(piece, slice.length - done);
            AdviseHugePages(into + done, length);
            const long long n = ReadAt(fd, into + done, length, slice.offset + done);
            if (n < 0) {
                slice.read = -1;
                slice.error = errno;
                return;
            }
            if (upToNul && n > 0) {
                if (const void* nul = std::memchr(into + done, '\0', static_cast<std::size_t>(n))) {
                    slice.nul = slice.offset +
                                static_cast<std::size_t>(static_cast<const char*>(nul) - into);
                    std::size_t seen = firstNul.load();
                    while (slice.nul < seen && !firstNul.compare_exchange_weak(seen, slice.nul)) {
                    }
                    slice.read = static_cast<long long>(done) + n;
                    return;
                }
            }
            done += static_cast<std::size_t>(n);
            slice.read = static_cast<long long>(done);
            if (static_cast<std::size_t>(n) < length) break;  // the file shrank
        }
    };
    RunSideBySide(slices.size(), work);

    long long filled = 0;
    for (const Slice& slice : slices) {
        if (slice.read < 0) {
            errno = slice.error;
            return -1;
        }
        if (slice.nul != SIZE_MAX) return static_cast<long long>(slice.nul);  // the text ends
        filled += slice.read;
        if (static_cast<std::size_t>(slice.read) < slice.length) break;  // the file shrank
    }
    return filled;
}

// Why a file of this kind is not read, or null for a regular file.
const char* NotARegularFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    return nullptr;
}

// The one read path: the file `name` in `directory` into `block`; "" or the reason it failed.
// `missing` is set when the stat or the open found no file there (it may have gone between them).
std::string ReadIn(int directory, const char* name, ByteBlock& block, std::size_t limit,
                   ReadUpTo upTo, const MemberAdmit* admit = nullptr, bool* abandoned = nullptr,
                   const std::atomic<bool>* stop = nullptr, bool* missing = nullptr) {
    const bool upToNul = upTo != ReadUpTo::End;
    // Looked at before it is opened: opening a device can act on it (a serial line's modem
    // lines, a tape's rewind), so only a regular file is opened. The descriptor is looked at
    // again, for a file that changed in between.
    struct stat info {};
    const auto failed = [missing](int error) -> std::string {
        if (missing && IsMissing(error)) *missing = true;
        return std::strerror(error);
    };
    if (::fstatat(directory, name, &info, 0) != 0) return failed(errno);
    if (const char* refusal = NotARegularFile(info)) return refusal;
    if (OpenHook()) OpenHook()();
    FileDescriptor fd(::openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return failed(errno);
    if (::fstat(fd.get(), &info) != 0) return std::strerror(errno);
    if (const char* refusal = NotARegularFile(info)) return refusal;
    const auto statSize = static_cast<std::uintmax_t>(info.st_size);
    if (upTo == ReadUpTo::MemberFile && statSize >= kAskAgainFrom) limit = MemberMemoryLimit();
    if (statSize >= limit) return "it is too large to hold in memory";
    const auto size = static_cast<std::size_t>(statSize);
    if (admit && *admit && !(*admit)(size)) {
        *abandoned = true;
        return "abandoned";
    }
    if (ReadHook()) ReadHook()(size);
    // Until here the block holds what it held: a member refused before it is opened leaves a
    // search's buffer as it was.
    block.setSize(0);

    try {
        // One byte more than the size, so that the end of an unchanged file needs no growth.
        block.reserve(size + 1);
        std::size_t filled = 0;
        if (size >= kThreadedReadFrom) {
            const long long read = ReadSlices(fd.get(), block, size, upToNul, stop);
            if (read < 0 && errno == ECANCELED && abandoned) {
                *abandoned = true;
                return "abandoned";
            }
            if (read < 0) return std::strerror(errno);
            filled = static_cast<std::size_t>(read);
            if (filled < size) {  // a NUL, or shrank: what was read up to the first short slice
                block.setSize(filled);
                return {};
            }
        } else {
            AdviseHugePages(block.data(), size);
        }
        // Read on to the end of the file, not just to the size fstat gave: it may have grown.
        // The limit holds for what it has grown to, as it did for the size fstat gave.
        for (;;) {
            if (filled == block.capacity())
                block.reserve(filled + std::max<std::size_t>(filled / 2, 65536));
            const long long n =
                ReadAt(fd.get(), block.data() + filled, block.capacity() - filled, filled, size);
            if (n < 0) return std::strerror(errno);
            if (upToNul && n > 0) {
                if (const void* nul =
                        std::memchr(block.data() + filled, '\0', static_cast<std::size_t>(n))) {
                    block.setSize(
                        static_cast<std::size_t>(static_cast<const char*>(nul) - block.data()));
                    return {};  // what follows a NUL is never shown or searched
                }
            }
            filled += static_cast<std::size_t>(n);
            if (filled >= limit) return "it is too large to hold in memory";
            if (filled < block.capacity()) break;  // the read met the end of the file
        }
        block.setSize(filled);
        return {};
    } catch (const std::bad_alloc&) {
        block = ByteBlock();
        return "it is too large to hold in memory";
    }
}

std::string ReadPath(const std::string& path, ByteBlock& block, std::size_t limit, ReadUpTo upTo) {
    const PathAt at(path);
    if (at.error() != 0) {
        block.setSize(0);
        return std::strerror(at.error());
    }
    return ReadIn(at.directory(), at.name(), block, limit, upTo);
}

// Asked once for the small files: the limit costs reading a few files, and a search pass
// reads thousands of members. A large one is held to what may be used at that moment.
std::size_t MemberLimitAtStart() {
    static const std::size_t limit = MemberMemoryLimit();
    return limit;
}

}  // namespace

std::string TooLargeError(const std::string& path) {
    return ReadError(path, "it is too large to hold in memory");
}

Done ReadWholeFileBlock(const std::string& path, ByteBlock& block, std::size_t limit,
                        ReadUpTo upTo) {
    const std::string reason = ReadPath(path, block, limit, upTo);
    if (reason.empty()) return {};
    block.setSize(0);
    return Failure{ReadError(path, reason)};
}

Result<std::string> ReadWholeFile(const std::string& path) {
    ByteBlock block;
    if (Done read = ReadWholeFileBlock(path, block); !read.ok()) return Failure{read.error()};
    try {
        return std::string(block.data(), block.size());
    } catch (const std::exception&) {  // bad_alloc or length_error
        return Failure{TooLargeError(path)};
    }
}

void FileBuffer::Assign(std::string_view bytes) {
    block_.setSize(0);
    block_.reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(block_.data(), bytes.data(), bytes.size());
    block_.setSize(bytes.size());
}

Done ReadWholeFileInto(const std::string& path, FileBuffer& buffer) {
    return ReadWholeFileBlock(path, buffer.block_, MemberLimitAtStart(), ReadUpTo::MemberFile);
}

MemberReadResult ReadMemberInto(int directory, const char* name, const std::string& path,
                                FileBuffer& buffer, const MemberAdmit* admit,
                                const std::atomic<bool>* stop) {
    std::optional<PathAt> at;
    if (directory == kNoDirectory) {
        at.emplace(path);
        if (at->error() != 0)  // the readability test fails the same way
            return {MemberRead::Unreadable, {}, at->error()};
        directory = at->directory();
        name = at->name();
    }
    bool abandoned = false;
    bool missing = false;
    const std::string reason = ReadIn(directory, name, buffer.block_, MemberLimitAtStart(),
                                      ReadUpTo::MemberFile, admit, &abandoned, stop, &missing);
    if (reason.empty()) return {MemberRead::Read, {}};
    if (abandoned) return {MemberRead::Failed, {}};
    // A member that is not there (also one removed between the stat and the open) is missing,
    // whatever the test would say of a file made there since.
    if (missing) return {MemberRead::Unreadable, {}, ENOENT};
    // Only a read that failed asks the readability test, so that a member the test refuses
    // (missing, not readable) is told apart from one it lets through and that cannot be read.
    if (::faccessat(directory, name, R_OK, 0) != 0) return {MemberRead::Unreadable, {}, errno};
    buffer.clear();
    return {MemberRead::Failed, ReadError(path, reason)};
}

void SetWholeFileReadHookForTesting(std::function<void(std::size_t size)> hook) {
    ReadHook() = std::move(hook);
}

void SetBeforeOpenHookForTesting(std::function<void()> hook) {
    OpenHook() = std::move(hook);
}

}  // namespace tarnwick

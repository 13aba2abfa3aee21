#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/common/large_buffer.h"
#include "core/common/result.h"
#include "core/common/usable_memory.h"

namespace tarnwick {

// Every whole-file read below takes the same road: stat the path, and open it only when it is
// a regular file (a FIFO, device or directory is refused with an error, never opened or waited
// on), fstat the descriptor again, then read into memory that is never zero-filled first. A
// path deeper than PATH_MAX is reached directory by directory (PathAt). A large file is read by a
// few threads at once, each with pread into its own slice of the one block. A file that shrank
// since fstat ends at the first slice that came back short; one that grew is read on to its end.
// The file is never mapped, so a file truncated under us cannot fault the process. A file larger
// than the caller's limit, or one the memory cannot hold, is the error "it is too large to hold in
// memory", not a crash.

// "Cannot read file "PATH": it is too large to hold in memory"
std::string TooLargeError(const std::string& path);

// How far a read goes: to the end of the file (an index), or up to its first NUL (a member
// file, whose text ends there: what follows is never shown or searched, so it is not read).
// MemberFile: the same as FirstNul, with a large file held to MemberMemoryLimit() of the
// moment whatever the limit passed.
enum class ReadUpTo { End, FirstNul, MemberFile };

// Reads a regular file whole into `block` (replacing its content; the block is passed in so
// that its memory can be kept from read to read). Fails with an error naming the file and the
// reason, the block then empty.
Done ReadWholeFileBlock(const std::string& path, ByteBlock& block,
                        std::size_t limit = MemberMemoryLimit(), ReadUpTo upTo = ReadUpTo::End);

// Files of at least this many bytes are read by several threads.
inline constexpr std::size_t kThreadedReadFrom = std::size_t{32} << 20;

// How a member read by ReadMemberInto ended: read; refused by the readability test (missing, not
// readable: a search passes over it silently); or let through by the test and not read, with
// the reason in `error`. Three outcomes, so not a Result: the second is no error.
enum class MemberRead { Read, Unreadable, Failed };
struct MemberReadResult {
    MemberRead outcome = MemberRead::Failed;
    std::string error;  // Failed: names the file and the reason
    // Unreadable: the errno that refused it (ENOENT or ENOTDIR: it is not there), or 0 for a
    // name that leaves the index's directory.
    int refusal = 0;
};
// `directory` for a path whose directory is not held open: the member is reached by `path`.
inline constexpr int kNoDirectory = -1;

// Asked with a member's size once it is known to be a regular file, before any of it is read (a
// search pass makes room for it here): false abandons the read, as Failed with no error.
using MemberAdmit = std::function<bool(std::size_t size)>;

// A buffer that many files are read into one after another. Its memory is kept from file to
// file and grows only for a larger one; it is never zero-filled, so a pass over thousands of
// files touches fresh pages only for the largest.
class FileBuffer {
public:
    const char* data() const { return block_.data(); }
    std::size_t size() const { return block_.size(); }
    std::string_view view() const { return {block_.data(), block_.size()}; }
    void clear() { block_.setSize(0); }
    std::size_t capacity() const { return block_.capacity(); }
    // Gives the memory back; the buffer is empty.
    void release() { block_ = ByteBlock(); }
    // The block itself, content and all; the buffer is left empty, without memory.
    ByteBlock& block() { return block_; }
    // Replaces the content with a copy of `bytes`. Throws bad_alloc when it cannot be held.
    void Assign(std::string_view bytes);

private:
    friend Done ReadWholeFileInto(const std::string& path, FileBuffer& buffer);
    friend MemberReadResult ReadMemberInto(int directory, const char* name, const std::string& path,
                                           FileBuffer& buffer, const MemberAdmit* admit,
                                           const std::atomic<bool>* stop);
    ByteBlock block_;
};

// ReadWholeFileBlock of a member file (up to its first NUL) into `buffer`, replacing its content:
// the same rules and the same error texts.
// On failure the buffer is empty.
Done ReadWholeFileInto(const std::string& path, FileBuffer& buffer);

// A search pass's read of a member: the readability test and ReadWholeFileInto in one, with
// the system calls of the read alone (the test is asked only when the read fails). `name` is
// the member's name in `directory` (a descriptor of the index's directory, AT_FDCWD, or
// kNoDirectory), `path` its full path, named in the error. A member the test refuses leaves the
// buffer as it was; after any other failure it is empty. With `stop`, a large member's read looks
// at it between pieces of a few MB and, once it is set, is abandoned as `admit` abandons it.
MemberReadResult ReadMemberInto(int directory, const char* name, const std::string& path,
                                FileBuffer& buffer, const MemberAdmit* admit = nullptr,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace tarnwick

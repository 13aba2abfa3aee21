/*
 * Serves index bytes as text mode would show them: the text ends at the first Ctrl-Z and carriage
 * returns vanish. This happens in one of two ways. A stream built straight from bytes cuts at
 * Ctrl-Z at once and drops carriage returns while ReadUpTo copies; alternatively ApplyTextMode
 * rewrites the buffer first, and OverTextModeBytes then reads the result with no such work left.
 * The NUL flag from ApplyTextMode is what OverTextModeBytes takes as mayHoldNul.
 */
#include "core/catalogue/index_stream.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/catalogue/test_hooks.h"
#include "core/common/byte_mask.h"

namespace tarnwick {
namespace {

std::string_view CutAtCtrlZ(std::string_view bytes) {
    if (bytes.empty()) return {};
    const void* ctrlZ = std::memchr(bytes.data(), 0x1A, bytes.size());
    if (ctrlZ == nullptr) return bytes;
    return bytes.substr(0,
                        static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - bytes.data()));
}

bool HasCarriageReturn(std::string_view bytes) {
    return !bytes.empty() && std::memchr(bytes.data(), '\r', bytes.size()) != nullptr;
}

}  // namespace

// The carriage return test reads the member bytes_, not the parameter, so one standing after the
// Ctrl-Z does not select the slower copying path. This relies on bytes_ being initialised before
// hasCarriageReturn_.
IndexStream::IndexStream(std::string_view bytes)
    : bytes_(CutAtCtrlZ(bytes)), hasCarriageReturn_(HasCarriageReturn(bytes_)) {}

// Neither cuts nor scans: the caller vouches for the bytes, or sets checksBytes, in which case
// ReadUpTo yields nothing.
IndexStream::IndexStream(std::string_view bytes, bool mayHoldNul, bool checksBytes)
    : bytes_(bytes),
      hasCarriageReturn_(false),
      mayHoldNul_(mayHoldNul),
      checksBytes_(checksBytes) {}

IndexStream IndexStream::OverTextModeBytes(std::string_view bytes, bool mayHoldNul) {
    return IndexStream(bytes, mayHoldNul, false);
}

IndexStream IndexStream::OverUncheckedBytes(std::string_view bytes) {
    return IndexStream(bytes, false, true);
}

std::size_t IndexStream::ReadUpTo(char* buffer, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t limit = size - 1;
    const char* const data = bytes_.data();
    const std::size_t end = bytes_.size();
    std::size_t copied = 0;
    maskBase_ = NoMask;                        // TakeUpTo's bits no longer start at position_
    if (checksBytes_) metSpecialByte_ = true;  // unchecked bytes are read in place only
    // Callers take 0 as the end of the file; the buffer still becomes an empty string.
    if (limit == 0 || position_ >= end || metSpecialByte_) {
        buffer[0] = '\0';
        return 0;
    }

    if (!hasCarriageReturn_) {
        // One memchr finds the line end, one memcpy takes the line.
        const std::size_t window = end - position_ < limit ? end - position_ : limit;
        const void* lineFeed = std::memchr(data + position_, '\n', window);
        copied = lineFeed == nullptr ? window
                                     : static_cast<std::size_t>(static_cast<const char*>(lineFeed) -
                                                                (data + position_)) +
                                           1;
        std::memcpy(buffer, data + position_, copied);
        position_ += copied;
        buffer[copied] = '\0';
        return copied;
    }

    // Carriage returns are dropped wherever they stand: copy the runs between them.
    while (copied < limit && position_ < end) {
        // Only copied characters use up the limit, dropped carriage returns do not. Searching no
        // further than the room left also keeps both copies below within the buffer.
        const std::size_t room = limit - copied;
        const std::size_t window = end - position_ < room ? end - position_ : room;
        const char* from = data + position_;
        const void* lineFeed = std::memchr(from, '\n', window);
        const std::size_t scan =
            lineFeed == nullptr
                ? window
                : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - from) + 1;
        const void* carriageReturn = std::memchr(from, '\r', scan);
        if (carriageReturn != nullptr) {
            // For "ab\r\n" this copies "ab" and steps over the carriage return; the next round
            // finds the LF at once and the call returns 3. If only carriage returns remain,
            // nothing is copied and the result is 0, the end of the file.
            const std::size_t run =
                static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - from);
            std::memcpy(buffer + copied, from, run);
            copied += run;
            position_ += run + 1;
            continue;
        }
        std::memcpy(buffer + copied, from, scan);
        copied += scan;
        position_ += scan;
        if (lineFeed != nullptr) break;
    }
    buffer[copied] = '\0';
    return copied;
}

namespace {

struct SpecialBytes {
    std::size_t firstCtrlZ = std::string::npos;
    std::size_t firstCarriageReturn = std::string::npos;
    bool nul = false;
};

// One pass for the three bytes that text mode and the reader care about: where the first
// Ctrl-Z cuts the file, where the first CR stands before it, whether a NUL does.
SpecialBytes FindSpecialBytes(const char* data, std::size_t size) {
    SpecialBytes found;
    // Must be called only on one of the three bytes, since whatever is not Ctrl-Z or CR counts as
    // a NUL. True means stop, so nothing after the first Ctrl-Z is recorded.
    auto inspect = [&](std::size_t at) {
        const char c = data[at];
        if (c == 0x1A) {
            found.firstCtrlZ = at;
            return true;
        }
        if (c == '\r') {
            if (found.firstCarriageReturn == std::string::npos) found.firstCarriageReturn = at;
        } else {
            found.nul = true;
        }
        return false;
    };
    std::size_t at = 0;
    // 64 bytes a step: most steps find nothing.
    using byte_mask::Equal;
    for (; at + 64 <= size; at += 64) {
        if (!byte_mask::Any64(data + at, Equal('\x1A'), Equal('\r'), Equal('\0'))) continue;
        // Bits are taken lowest first, which is file order: with a CR at offset 3 and a Ctrl-Z at
        // 5, the CR is recorded before the scan ends.
        for (std::uint64_t bits =
                 byte_mask::Mask64(data + at, Equal('\x1A'), Equal('\r'), Equal('\0'));
             bits != 0; bits &= bits - 1) {
            if (inspect(at + static_cast<std::size_t>(std::countr_zero(bits)))) return found;
        }
    }
    for (; at < size; ++at) {
        const char c = data[at];
        if ((c == 0x1A || c == '\r' || c == '\0') && inspect(at)) return found;
    }
    return found;
}

}  // namespace

// Returns the new size; bytes beyond it are leftovers. "a\r\nb\r\n" shrinks from 6 to 4, "a\nb\n".
std::size_t ApplyTextMode(char* data, std::size_t size, bool& mayHoldNul) {
    const SpecialBytes found = FindSpecialBytes(data, size);
    mayHoldNul = found.nul;
    if (found.firstCtrlZ != std::string::npos) size = found.firstCtrlZ;
    // A recorded carriage return stands before the Ctrl-Z, so it lies within the reduced size.
    if (found.firstCarriageReturn == std::string::npos) return size;

    // Close up the runs between carriage returns, front to back.
    std::size_t write = found.firstCarriageReturn;
    std::size_t read = write + 1;
    while (read < size) {
        const void* next = std::memchr(data + read, '\r', size - read);
        const std::size_t runEnd =
            next == nullptr ? size
                            : static_cast<std::size_t>(static_cast<const char*>(next) - data);
        // Source and target may overlap, hence memmove. Two carriage returns in a row give an
        // empty run, which moves nothing.
        std::memmove(data + write, data + read, runEnd - read);
        write += runEnd - read;
        read = runEnd + 1;
    }
    return write;
}

// The result tells whether a NUL stands in the kept text, not whether the string changed.
bool ApplyTextMode(std::string& bytes) {
    bool mayHoldNul = false;
    bytes.resize(ApplyTextMode(bytes.data(), bytes.size(), mayHoldNul));
    return mayHoldNul;
}

}  // namespace tarnwick

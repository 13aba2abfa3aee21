#pragma once

// Internal to the catalogue: the reader of index_reader.h as a template over its sink, so that
// the loader's two passes call their sinks directly rather than through the virtual interface
// (the file-list state runs once per line of a million-line index, twice), and the in-place
// line scan it runs on. SIMD stays in here, out of the public headers.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/catalogue/index_reader.h"
#include "core/catalogue/index_stream.h"
#include "core/common/char_class.h"

namespace tarnwick::index_machine {

// The in-place line scan of IndexStream (TakeUpTo), 64 bytes at a time. Both forms of the
// block test are compiled everywhere: the byte-by-byte one takes a stream's last bytes and is
// the reference the SSE2 one is tested against.

// Bit i set when block[i] (i < n <= 64) is a LF, or a NUL where `nul`; `special` is set when
// `checks` and a CR, Ctrl-Z or NUL is among the bytes.
[[gnu::always_inline]] inline std::uint64_t LineBitsScalar(const char* block, std::size_t n,
                                                           bool nul, bool checks, bool& special) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = block[i];
        if (c == '\n' || (nul && c == '\0')) mask |= std::uint64_t{1} << i;
        if (checks && (c == '\r' || c == 0x1A || c == '\0')) special = true;
    }
    return mask;
}

#if defined(__SSE2__)
// The same for a whole block of 64 bytes, 16 a step.
[[gnu::always_inline]] inline std::uint64_t LineBitsSse2(const char* block, bool nul, bool checks,
                                                         bool& special) {
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i ctrlZ = _mm_set1_epi8(0x1A);
    __m128i specials = _mm_setzero_si128();
    const auto bits = [&](int i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        __m128i hit = _mm_cmpeq_epi8(v, lineFeed);
        if (nul) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, zero));
        if (checks) {
            specials =
                _mm_or_si128(specials, _mm_or_si128(_mm_cmpeq_epi8(v, zero),
                                                    _mm_or_si128(_mm_cmpeq_epi8(v, carriageReturn),
                                                                 _mm_cmpeq_epi8(v, ctrlZ))));
        }
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)));
    };
    const std::uint64_t mask = bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
    if (checks && _mm_movemask_epi8(specials) != 0) special = true;
    return mask;
}
#endif

// Forced inline: these run once per 64 bytes and once per line of every index read, and a
// call each costs as much as the work.
[[gnu::always_inline]] inline std::uint64_t LineBits64(const char* block, bool nul, bool checks,
                                                       bool& special) {
#if defined(__SSE2__)
    return LineBitsSse2(block, nul, checks, special);
#else
    return LineBitsScalar(block, 64, nul, checks, special);
#endif
}

}  // namespace tarnwick::index_machine

namespace tarnwick {

[[gnu::always_inline]] inline std::uint64_t IndexStream::BlockMask(std::size_t base) {
    const char* block = bytes_.data() + base;
    const std::size_t left = bytes_.size() - base;
    return left < 64 ? index_machine::LineBitsScalar(block, left, mayHoldNul_, checksBytes_,
                                                     metSpecialByte_)
                     : index_machine::LineBits64(block, mayHoldNul_, checksBytes_, metSpecialByte_);
}

[[gnu::always_inline]] inline std::string_view IndexStream::TakeUpTo(std::size_t size,
                                                                     std::size_t& firstNul) {
    bool endsInLineFeed = false;
    return TakeUpTo(size, firstNul, endsInLineFeed);
}

[[gnu::always_inline]] inline std::string_view IndexStream::TakeUpTo(std::size_t size,
                                                                     std::size_t& firstNul,
                                                                     bool& endsInLineFeed) {
    firstNul = std::string_view::npos;
    endsInLineFeed = false;
    if (hasCarriageReturn_ || metSpecialByte_ || size <= 1 || position_ >= bytes_.size()) {
        return {};
    }
    const std::size_t start = position_;
    const std::size_t window = bytes_.size() - start < size - 1 ? bytes_.size() : start + size - 1;

    if (maskBase_ == NoMask || start >= maskBase_ + 64) {
        maskBase_ = start & ~std::size_t{63};
        mask_ = BlockMask(maskBase_) & (~std::uint64_t{0} << (start - maskBase_));
    }

    std::size_t readEnd = window;  // no LF within the window: the read ends at its limit
    for (;;) {
        if (mask_ == 0) {
            if (maskBase_ + 64 >= window) break;
            maskBase_ += 64;
            mask_ = BlockMask(maskBase_);
            continue;
        }
        const std::size_t hit = maskBase_ + static_cast<std::size_t>(std::countr_zero(mask_));
        if (hit >= window) break;
        mask_ &= mask_ - 1;
        if (!mayHoldNul_ || bytes_[hit] == '\n') {
            readEnd = hit + 1;
            endsInLineFeed = true;
            break;
        }
        if (firstNul == std::string_view::npos) firstNul = hit - start;
    }
    if (metSpecialByte_) {
        position_ = bytes_.size();
        return {};
    }
    position_ = readEnd;
    return bytes_.substr(start, readEnd - start);
}

}  // namespace tarnwick

namespace tarnwick::index_machine {

inline bool BeginsWith(const char* line, int length, std::string_view text) {
    return length >= static_cast<int>(text.size()) &&
           std::memcmp(line, text.data(), text.size()) == 0;
}

inline bool BeginsWithAnyCase(const char* line, int length, std::string_view text) {
    if (length < static_cast<int>(text.size())) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(line[i])) !=
            FoldCase(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Column 1 of a line of at least 2 characters: '*' opens a section header block, '=' a
// group header block.
inline bool OpensBlock(const char* line, int length, char mark) {
    return length >= 2 && line[1] == mark;
}

inline bool IsFileLine(const char* line, int length, bool groupDeleted) {
    if (length <= 3 || groupDeleted) return false;
    switch (line[0]) {
        case ' ':
            return line[2] != ' ';  // a blank in column 2 too: a description's continuation
        case '*':
        case '+':
        case '-':
            return true;
        default:
            return false;
    }
}

// ReadIndexLineInPlace, forced inline for the file-list loop.
[[gnu::always_inline]] inline int TakeIndexLine(char* buffer, int size, IndexStream& stream,
                                                const char*& text) {
    if (!stream.ReadsInPlace() || size < 2) {
        text = buffer;
        return ReadIndexLine(buffer, size, stream);
    }
    std::size_t firstNul = 0;
    bool endedByLineFeed = false;
    const std::string_view read =
        stream.TakeUpTo(static_cast<std::size_t>(size), firstNul, endedByLineFeed);
    text = read.data();
    if (read.empty()) return -1;
    const bool endedByLimit = read.size() == static_cast<std::size_t>(size) - 1;
    if (!endedByLineFeed && !endedByLimit) return -1;  // a last line without LF is lost
    const std::size_t length = read.size() - 1;        // the last character read is removed
    if (firstNul >= length) return static_cast<int>(length);
    return firstNul == 0 ? -1 : static_cast<int>(firstNul);  // NUL first: end of file
}

enum class ListEnd { EndOfFile, GroupBlock, SectionBlock };

// The file-list state: free reads until the end of the file or a line that opens a header
// block, which is left as the current line. Reading in place, the loop works on a copy of
// the stream that nothing else can see, so its position and bits stay in registers instead
// of being stored and reloaded around every call of the sink.
template <class Sink>
ListEnd ReadFileList(IndexStream& stream, char* lineBuffer, Sink& sink, bool groupDeleted,
                     int& readCount, const char*& line, int& length) {
    if (!stream.ReadsInPlace()) {
        for (;;) {
            ++readCount;
            length = TakeIndexLine(lineBuffer, LineBufferSize, stream, line);
            if (length < 0) return ListEnd::EndOfFile;
            if (IsFileLine(line, length, groupDeleted)) sink.FilesLine({line, std::size_t(length)});
            if (OpensBlock(line, length, '=')) return ListEnd::GroupBlock;
            if (OpensBlock(line, length, '*')) return ListEnd::SectionBlock;
        }
    }
    IndexStream local = stream;
    int reads = readCount;
    ListEnd end = ListEnd::EndOfFile;
    for (;;) {
        ++reads;
        std::size_t firstNul = 0;
        bool endedByLineFeed = false;
        const std::string_view read = local.TakeUpTo(LineBufferSize, firstNul, endedByLineFeed);
        if (read.empty()) break;
        const bool endedByLimit = read.size() == LineBufferSize - 1;
        if (!endedByLineFeed && !endedByLimit) break;  // a last line without LF is lost
        length = static_cast<int>(read.size() - 1);    // the last character read is removed
        if (firstNul < read.size() - 1) {
            if (firstNul == 0) break;  // a line that begins with NUL ends the file
            length = static_cast<int>(firstNul);
        }
        line = read.data();
        // A line that ends the list is tested as a file line first.
        if (IsFileLine(line, length, groupDeleted)) sink.FilesLine({line, std::size_t(length)});
        if (OpensBlock(line, length, '=')) {
            end = ListEnd::GroupBlock;
            break;
        }
        if (OpensBlock(line, length, '*')) {
            end = ListEnd::SectionBlock;
            break;
        }
    }
    stream = local;
    readCount = reads;
    return end;
}

// The reader's position between its reads: the current line (in lineBuffer or in the stream's
// bytes), the number of reads so far and the state a required read is made in.
struct ReaderCursor {
    IndexStream& stream;
    char* lineBuffer;
    IndexRefusal& refusal;
    const char* line;
    int length = 0;
    int readCount = 0;
    ReaderState state = ReaderState::Headers;

    // Every read but those of a file list: end of file here refuses the index.
    bool required() {
        ++readCount;
        length = ReadRequiredLine(lineBuffer, LineBufferSize, stream, line);
        if (length < 0) refusal = IndexRefusal{readCount, state};
        return length >= 0;
    }
    // TrimTitle works in place, so a line still lying in the stream's bytes is copied first.
    int trimmedTitle() {
        if (line != lineBuffer) {
            std::memcpy(lineBuffer, line, static_cast<std::size_t>(length));
            lineBuffer[length] = '\0';
            line = lineBuffer;
        }
        return TrimTitle(lineBuffer, length);
    }
};

// The header blocks and file lists from the current line on, which opens a header block
// (`next` tells which), to the end of the file. `groupDeleted` is the last group's mark when
// it ends. Returns true when the index is complete, false with the refusal set.
template <class Sink>
bool RunBlocks(ReaderCursor& at, Sink& sink, ListEnd next, bool& groupDeleted) {
    if (next == ListEnd::EndOfFile) return true;
    for (;;) {
        if (next == ListEnd::SectionBlock) {
            at.state = ReaderState::SectionBlock;
            bool titleTaken = false;
            do {
                const int trimmed = at.trimmedTitle();
                if (!titleTaken && trimmed > 0) {
                    sink.SectionTitle({at.lineBuffer, std::size_t(trimmed)});
                    titleTaken = true;
                }
                if (!at.required()) return false;
            } while (!OpensBlock(at.line, at.length, '*'));

            // The closing line of the section header block is the current line here; its
            // column 1 is '*', so it never opens a group header block itself.
            at.state = ReaderState::SeekGroup;
            while (!OpensBlock(at.line, at.length, '=')) {
                if (!at.required()) return false;
            }
        }

        do {
            at.state = ReaderState::GroupBlock;
            bool titleTaken = false;
            groupDeleted = false;
            do {
                const int trimmed = at.trimmedTitle();
                if (!titleTaken && trimmed > 0) {
                    if (BeginsWithAnyCase(at.lineBuffer, trimmed, "Files deleted")) {
                        groupDeleted = true;
                    } else {
                        sink.GroupTitle({at.lineBuffer, std::size_t(trimmed)});
                        titleTaken = true;
                    }
                }
                if (!at.required()) return false;
            } while (!OpensBlock(at.line, at.length, '='));

            at.state = ReaderState::FileList;
            next = ReadFileList(at.stream, at.lineBuffer, sink, groupDeleted, at.readCount, at.line,
                                at.length);
            if (next == ListEnd::EndOfFile) return true;  // the end of a file list ends the index
        } while (next == ListEnd::GroupBlock);
    }
}

// The whole reader from the first line. `lastGroupDeleted`, when given, receives the mark of
// the group whose file list the index ends in.
template <class Sink>
bool RunReader(IndexStream& stream, char* lineBuffer, Sink& sink, IndexRefusal& refusal,
               bool* lastGroupDeleted = nullptr) {
    ReaderCursor at{stream, lineBuffer, refusal, lineBuffer};

    if (!at.required()) return false;
    if (BeginsWith(at.line, at.length, "| +++"))
        sink.NotesLine({at.line + 5, std::size_t(at.length - 5)});
    if (!at.required()) return false;
    if (BeginsWith(at.line, at.length, "| ~~~")) {
        sink.NotesLine({at.line + 5, std::size_t(at.length - 5)});
        sink.NotesLine({});
    }

    at.state = ReaderState::SeekNotes;
    do {
        if (!at.required()) return false;
    } while (!BeginsWithAnyCase(at.line, at.length, "|NOTES:"));

    at.state = ReaderState::Notes;
    do {
        sink.NotesLine({at.line + 1, std::size_t(at.length - 1)});
        if (!at.required()) return false;
    } while (at.length >= 1 && at.line[0] == '|');

    at.state = ReaderState::SeekSection;
    while (!OpensBlock(at.line, at.length, '*')) {
        if (!at.required()) return false;
    }
    bool groupDeleted = false;
    const bool complete = RunBlocks(at, sink, ListEnd::SectionBlock, groupDeleted);
    if (lastGroupDeleted != nullptr) *lastGroupDeleted = groupDeleted;
    return complete;
}

}  // namespace tarnwick::index_machine

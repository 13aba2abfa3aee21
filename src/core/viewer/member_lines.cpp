#include "core/viewer/member_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "core/common/byte_mask.h"
#include "core/common/side_by_side.h"
#include "core/common/whole_file.h"
#include "core/viewer/line_end_bits.h"
#include "core/viewer/test_hooks.h"

// A line end is every CR, and every LF that does not directly follow a CR (that LF belongs to
// the CR's line end). A member file may be a hundred megabytes, so both passes below find line
// ends many bytes at a time, and a large text is cut into pieces that are scanned side by side.
// A piece may start anywhere, even between the CR and the LF of a pair: every test looks at
// the byte before it in the whole text, not in the piece.

namespace tarnwick {
namespace {

using line_end_bits::IsLineEndAfterFirstByte;
using line_end_bits::kBlock;

struct PieceCount {
    std::size_t end;       // the first NUL in the piece, or the piece's end
    std::size_t lineEnds;  // line ends before it
};

// Finds the first NUL in text[from, to) and counts the line ends before it, 64 bytes a step.
PieceCount CountPiece(const char* text, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    std::size_t i = from;
    if (i == 0 && i < to) {
        if (text[0] == '\0') return {0, 0};
        count = (text[0] == '\r' || text[0] == '\n') ? 1 : 0;
        i = 1;  // from here on the byte before every position is part of the text
    }
    for (; i + kBlock <= to; i += kBlock) {
        // A block with a NUL is counted one by one below, up to the NUL.
        if (byte_mask::Any64(text + i, byte_mask::Equal('\0'))) break;
        count += static_cast<std::size_t>(byte_mask::CountBits(line_end_bits::Of(text + i)));
    }
    for (; i < to && text[i] != '\0'; ++i) count += IsLineEndAfterFirstByte(text, i) ? 1 : 0;
    return {i, count};
}

// Writes to `out` the entry of every line that a line end in text[from, to) closes, taking
// `from` as the start of the first one, and returns where the line after the last one starts.
// `end` is the end of the whole text, which a CR LF pair may reach past `to`.
template <class Entry>
std::size_t FillPiece(const char* text, std::size_t from, std::size_t to, std::size_t end,
                      Entry* out) {
    using Field = decltype(Entry::start);
    std::size_t start = from;
    auto closeLineAt = [&](std::size_t at) {
        *out++ = {static_cast<Field>(start), static_cast<Field>(at - start)};
        // A CR LF pair is one line end: the next line starts after the LF.
        start = at + ((text[at] == '\r' && at + 1 < end && text[at + 1] == '\n') ? 2 : 1);
    };
    std::size_t i = from;
    if (i == 0 && i < to) {
        if (text[0] == '\r' || text[0] == '\n') closeLineAt(0);
        i = 1;  // from here on the byte before every position is part of the text
    }
    for (; i + kBlock <= to; i += kBlock) {
        for (std::uint64_t ends = line_end_bits::Of(text + i); ends != 0; ends &= ends - 1)
            closeLineAt(i + static_cast<std::size_t>(std::countr_zero(ends)));
    }
    for (; i < to; ++i)
        if (IsLineEndAfterFirstByte(text, i)) closeLineAt(i);
    return start;
}

// Below some megabytes a text is split on the calling thread alone; above, the scan is bound
// by memory rather than by one core, and a few cores read it faster.
std::size_t PiecesFor(std::size_t size) {
    return PiecesOf(size, std::size_t{4} << 20, 4);
}

// Both passes over text[0, size): the line table and where the text ends (its first NUL).
// Throws std::bad_alloc when the table cannot be had or the lines would take more than
// `memoryLimit` bytes with the text.
struct SplitText {
    LineTable lines;
    std::size_t end = 0;
};

SplitText Split(const char* text, std::size_t size, std::size_t pieces, std::size_t memoryLimit,
                std::size_t linesBefore = 0) {
    pieces = std::max<std::size_t>(pieces, 1);

    // Pass 1: where the text ends (its first NUL) and how many lines each piece closes.
    std::vector<std::size_t> bounds(pieces + 1);
    for (std::size_t k = 0; k <= pieces; ++k) bounds[k] = size / pieces * k;
    bounds[pieces] = size;
    std::vector<PieceCount> counts(pieces);
    RunSideBySide(pieces,
                  [&](std::size_t k) { counts[k] = CountPiece(text, bounds[k], bounds[k + 1]); });
    std::size_t lineEnds = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        lineEnds += counts[k].lineEnds;
        if (counts[k].end < bounds[k + 1]) {  // a NUL: the text ends in this piece
            pieces = k + 1;
            bounds[pieces] = counts[k].end;
            break;
        }
    }
    const std::size_t end = bounds[pieces];

    // The counts size the table exactly, so it is allocated once, and never zero-filled.
    const bool lastLineOpen = end > 0 && text[end - 1] != '\n' && text[end - 1] != '\r';
    const std::size_t lineCount = lineEnds + (lastLineOpen ? 1 : 0);
    const std::size_t entrySize =
        end > LineTable::kNarrowLimit ? sizeof(LineTable::Wide) : sizeof(LineTable::Narrow);
    if (lineCount > kMostMemberLines || linesBefore > kMostMemberLines - lineCount)
        throw TooManyLines();
    if (lineCount > (memoryLimit - std::min(memoryLimit, end)) / entrySize) throw std::bad_alloc();
    SplitText result{LineTable::Uninitialised(lineCount, end), end};
    LineTable& lines = result.lines;

    // Pass 2: each piece writes its own part of the table. A piece does not know where the
    // line that runs into it began, so the first entry of each is corrected afterwards.
    std::vector<std::size_t> firstLine(pieces + 1, 0);
    for (std::size_t k = 0; k < pieces; ++k) firstLine[k + 1] = firstLine[k] + counts[k].lineEnds;
    std::vector<std::size_t> nextStart(pieces);
    RunSideBySide(pieces, [&](std::size_t k) {
        nextStart[k] =
            lines.wide()
                ? FillPiece(text, bounds[k], bounds[k + 1], end, lines.wideData() + firstLine[k])
                : FillPiece(text, bounds[k], bounds[k + 1], end, lines.narrowData() + firstLine[k]);
    });
    std::size_t start = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        if (firstLine[k + 1] == firstLine[k]) continue;  // no line end in this piece
        const std::size_t first = firstLine[k];
        const std::size_t firstEnd = lines.start(first) + lines.length(first);
        lines.set(first, start, firstEnd - start);
        start = nextStart[k];
    }
    if (lastLineOpen) lines.set(lineCount - 1, start, end - start);
    return result;
}

std::function<std::size_t(const std::string&)>& LinesBeforeHook() {
    static std::function<std::size_t(const std::string&)> hook;
    return hook;
}

}  // namespace

void SetTestLinesBeforeForTesting(std::function<std::size_t(const std::string& path)> hook) {
    LinesBeforeHook() = std::move(hook);
}

std::size_t TestLinesBefore(const std::string& path) {
    return LinesBeforeHook() ? LinesBeforeHook()(path) : 0;
}

std::string TooManyLinesError(const std::string& path) {
    return "Cannot read file \"" + path + "\": it has too many lines";
}

TextLines SplitMemberLinesInPlace(ByteBlock& bytes, std::size_t linesBefore) {
    SplitText split = Split(bytes.data(), bytes.size(), PiecesFor(bytes.size()),
                            MemberMemoryLimit(), linesBefore);
    ByteBlock taken = std::move(bytes);
    taken.setSize(split.end);  // nothing after the first NUL is kept
    taken.shrinkToFit();
    return TextLines(std::move(taken), std::move(split.lines));
}

std::size_t CountMemberLineEnds(std::string_view text, std::size_t from, std::size_t to) {
    return CountPiece(text.data(), from, to).lineEnds;
}

TextLines SplitMemberLines(std::string bytes) {
    const std::size_t pieces = PiecesFor(bytes.size());
    return SplitMemberLines(std::move(bytes), pieces);
}

TextLines SplitMemberLines(std::string bytes, std::size_t pieces) {
    SplitText split = Split(bytes.data(), bytes.size(), pieces, MemberMemoryLimit());
    if (split.end < bytes.size()) {  // nothing after the first NUL is kept
        bytes.resize(split.end);
        bytes.shrink_to_fit();
    }
    return TextLines(std::move(bytes), std::move(split.lines));
}

TextLines SplitMemberLines(ByteBlock bytes, std::size_t pieces) {
    SplitText split = Split(bytes.data(), bytes.size(), pieces, MemberMemoryLimit());
    bytes.setSize(split.end);  // nothing after the first NUL is kept
    bytes.shrinkToFit();
    return TextLines(std::move(bytes), std::move(split.lines));
}

MemberLines ReadMemberLines(const std::string& path) {
    ByteBlock bytes;
    if (Done read = ReadWholeFileBlock(path, bytes, MemberMemoryLimit(), ReadUpTo::FirstNul);
        !read.ok())
        return Failure{read.error()};
    try {
        return SplitMemberLinesInPlace(bytes, TestLinesBefore(path));
    } catch (const TooManyLines&) {  // more than a list can number
        return Failure{TooManyLinesError(path)};
    } catch (const std::bad_alloc&) {  // the line table did not fit, or not under the limit
        return Failure{TooLargeError(path)};
    }
}

}  // namespace tarnwick

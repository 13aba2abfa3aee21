#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "core/common/large_buffer.h"
#include "core/common/result.h"
#include "core/common/text_lines.h"

namespace tarnwick {

// Splits a member file's bytes into lines, keeping the bytes as the lines' buffer (no copy).
// CR LF ends a line once; any other CR or LF ends one by itself; the first NUL ends the text.
// A line end at the very end adds no line.
//   "x\r\ny" -> x, y      "x\ry" -> x, y        "x\n\ry" -> x, "", y
//   "x\r\n"  -> x         "\r\n" -> ""          ""       -> (no lines)
//   "x\0y"   -> x         "\0x"  -> (no lines)
// Memory is the text before the first NUL (the rest of the buffer is given back) plus one
// 8-byte entry per line (16 past 4 GiB): the table is sized by a counting pass and written
// once. A large text is scanned in a few pieces side by side. Throws std::bad_alloc when the
// lines cannot be held: more than kMostMemberLines, or more than MemberMemoryLimit() bytes.
TextLines SplitMemberLines(std::string bytes);

// The same with the text cut into `pieces` pieces (at least one), each scanned on a thread of
// its own. Any count gives the same lines.
TextLines SplitMemberLines(std::string bytes, std::size_t pieces);
TextLines SplitMemberLines(ByteBlock bytes, std::size_t pieces);

// Thrown by the splits above when a text has more lines than kMostMemberLines; a bad_alloc,
// so that whoever only knows "too large" still catches it.
class TooManyLines : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "too many lines"; }
};
// "Cannot read file "PATH": it has too many lines"
std::string TooManyLinesError(const std::string& path);

// SplitMemberLines of the block itself, which the lines take over when the split succeeds;
// when it throws, the block is as it was. `linesBefore` counts as lines that come before the
// text (a test's stand-in for billions of them: see TestLinesBefore).
TextLines SplitMemberLinesInPlace(ByteBlock& bytes, std::size_t linesBefore = 0);

// How many line ends text[from, to) holds by the rule above, up to its first NUL (the byte
// before `from` tells whether an LF there ends a line). Find text numbers a match's line by it.
std::size_t CountMemberLineEnds(std::string_view text, std::size_t from, std::size_t to);

// The most lines a member may have: what a list can number (Qt numbers rows with an int).
// Positions and line numbers are 64-bit everywhere in the core; only what a list shows is
// held to this.
inline constexpr std::size_t kMostMemberLines = INT32_MAX;

// How many lines a test has said come before the text of the file at `path`, so that line
// numbers past 2^31 can be reached without a file of billions of lines; 0 in the program.
std::size_t TestLinesBefore(const std::string& path);

// A member file read whole and split into lines, or why it could not be (the error names the
// file and the reason).
using MemberLines = Result<TextLines>;

// Reads the member file at `path` whole (ReadWholeFileBlock) and splits it by
// SplitMemberLines. Never blocks (a FIFO or device is refused) and never throws: a file too
// large to hold, or whose bytes and lines together pass MemberMemoryLimit(), is the error
// "Cannot read file "PATH": it is too large to hold in memory"; one of more than
// kMostMemberLines lines is TooManyLinesError(path).
MemberLines ReadMemberLines(const std::string& path);

}  // namespace tarnwick

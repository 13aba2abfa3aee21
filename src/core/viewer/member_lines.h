#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/large_buffer.h"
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

// How many line ends text[from, to) holds by the rule above, up to its first NUL (the byte
// before `from` tells whether an LF there ends a line). Find text numbers a match's line by it.
std::size_t CountMemberLineEnds(std::string_view text, std::size_t from, std::size_t to);

// The most lines a member may have: what a list can number.
inline constexpr std::size_t kMostMemberLines = INT32_MAX;

// A member file read whole and split into lines, or why it could not be.
struct MemberLines {
    bool ok = false;
    TextLines lines;    // when ok
    std::string error;  // when not ok: names the file and the reason
};

// Reads the member file at `path` whole (ReadWholeFileBlock) and splits it by
// SplitMemberLines. Never blocks (a FIFO or device is refused) and never throws: a file too
// large to hold, or whose bytes and lines together pass MemberMemoryLimit(), is the error
// "Cannot read file "PATH": it is too large to hold in memory".
MemberLines ReadMemberLines(const std::string& path);

}  // namespace tarnwick

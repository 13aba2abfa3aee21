#pragma once

#include <cstddef>
#include <string>

#include "core/common/text_lines.h"

namespace tarnwick {

// Splits a member file's bytes into lines, keeping the bytes as the lines' buffer (no copy).
// CR LF ends a line once; any other CR or LF ends one by itself; the first NUL ends the text.
// A line end at the very end adds no line.
//   "x\r\ny" -> x, y      "x\ry" -> x, y        "x\n\ry" -> x, "", y
//   "x\r\n"  -> x         "\r\n" -> ""          ""       -> (no lines)
//   "x\0y"   -> x         "\0x"  -> (no lines)
// Memory is the buffer plus one span per line: the span table is sized by a counting pass.
// A large text is scanned in a few pieces side by side.
TextLines SplitMemberLines(std::string bytes);

// The same with the text cut into `pieces` pieces (at least one), each scanned on a thread of
// its own. Any count gives the same lines.
TextLines SplitMemberLines(std::string bytes, std::size_t pieces);

// A member file read whole and split into lines, or why it could not be.
struct MemberLines {
    bool ok = false;
    TextLines lines;    // when ok
    std::string error;  // when not ok: names the file and the reason
};

// Reads the member file at `path` whole and splits it by SplitMemberLines. Never blocks (a
// FIFO or device is refused) and never throws: a file too large to hold is an error value.
MemberLines ReadMemberLines(const std::string& path);

}  // namespace tarnwick

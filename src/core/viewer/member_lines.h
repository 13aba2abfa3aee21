#pragma once

#include <string>

#include "common/text_lines.h"

namespace tarnwick {

// Splits a member file's bytes into lines, keeping the bytes as the lines' buffer (no copy).
// CR LF ends a line once; any other CR or LF ends one by itself; the first NUL ends the text.
// A line end at the very end adds no line.
//   "x\r\ny" -> x, y      "x\ry" -> x, y        "x\n\ry" -> x, "", y
//   "x\r\n"  -> x         "\r\n" -> ""          ""       -> (no lines)
TextLines SplitMemberLines(std::string bytes);

}  // namespace tarnwick

#pragma once

#include <cstddef>
#include <string_view>

// The whole-text byte search under the searches' line matching. Internal to core/search.

namespace tarnwick::search_detail {

// The first position p >= from with needle's bytes at text[p, p + needle.size()), compared
// exactly or with ASCII case folding; text.size() when there is none. needle is not empty.
// Candidates are found by the needle's first and last byte, many positions at a time.
std::size_t FindBytes(std::string_view text, std::size_t from, std::string_view needle,
                      bool matchCase);

// How many lines of `text` (whole lines by the member-line rule: it starts where a line starts,
// and a last line without its end counts) hold needle's bytes, compared as FindBytes compares
// them. needle is not empty and holds no CR or LF. 64 bytes a step, with no call per line.
std::size_t CountLinesHolding(std::string_view text, std::string_view needle, bool matchCase);

// FindInLine(line, needle, ...) != -1, by FindBytes: line is cut at its first NUL; needle holds
// no NUL.
bool OccursInLine(std::string_view line, std::string_view needle, bool matchCase, bool wholeWord);

// Line ends by the member-line rule: every CR, and every LF that does not follow a CR.
// The first CR or LF at or after `from`, or text.size().
std::size_t FindLineEnd(std::string_view text, std::size_t from);
// Where the line holding position p starts: just after the last CR or LF in [lowest, p), or
// `lowest` (a line start) when there is none.
std::size_t StartOfLineAt(std::string_view text, std::size_t lowest, std::size_t p);

// Whether the text is valid UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace tarnwick::search_detail

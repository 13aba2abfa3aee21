#pragma once

#include <string_view>

namespace tarnwick {

// Whether `pattern` occurs in `line`, tried position by position: the byte index of the first
// accepted occurrence, or -1. A NUL byte in either text ends that text, as a terminator would.
//   matchCase false: the 26 ASCII letters compare equal to their other case; nothing else folds
//                    (bytes 128..255 equal only themselves).
//   wholeWord true:  an occurrence is rejected when the byte just before it or just after it
//                    is an ASCII letter or digit; the pattern's own bytes play no part.
// Occurrences may overlap: a rejected one does not hide a later one starting inside it.
//   ("max_len", "max", ww) -> 0      ("imax max", "max", ww) -> 5      ("x = max", "max", ww) -> 4
//   ("abc", "", -)        -> 0      ("a, b", "", ww)       -> 2      ("abc d", "", ww) -> -1
//   ("", anything)        -> -1
// This is the reference: the searches use faster equivalents that must agree with it.
int FindInLine(std::string_view line, std::string_view pattern, bool matchCase, bool wholeWord);

}  // namespace tarnwick

#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// A name or path for a message of one line, which the terminal shows and does not obey: a
// control byte (C0, DEL, and the C1 bytes 0x80-0x9F that some terminals take as ESC and a
// letter, 0x9B as CSI) is written as \t, \n, \r or \xHH, and so is each byte of a C1
// character in UTF-8 (U+0080-U+009F, C2 80-C2 9F); a backslash is written as \\. Every other
// byte is kept, so a UTF-8 or Windows-1252 name reads as it is.
//   "A\tB.C" -> "A\\tB.C"     "\xC2\x9B2J" -> "\\xC2\\x9B2J"     "caf\xC3\xA9" kept
std::string EscapeControlBytes(std::string_view text);

// The same controls each made one '?' (a C1 character in UTF-8 too), for text that must stay
// what it is, one line, without a backslash to read: "A\x1b]0;X\a" -> "A?]0;X?".
std::string MaskControlBytes(std::string_view text);

}  // namespace tarnwick

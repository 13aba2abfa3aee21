#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// A member's path as the command line prints it: the directory of the index as the user
// gave it, joined with the member's name, so that a shell or an editor started in the same
// place can open it (as grep -r names what it found):
//   ("sample/Pellicor.ndx", "QSORT3.C")  -> "sample/QSORT3.C"
//   ("Pellicor.ndx", "QSORT3.C")         -> "QSORT3.C"
//   ("/data/./x.ndx", "A.C")             -> "/data/./A.C"   (kept as given)
std::string ShellPath(std::string_view indexAsGiven, std::string_view memberName);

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

// Index text bound for standard output (a member's path, a Files line, a dumped line): on a
// terminal escaped as messages are, so that no name can drive it (as ls quotes names there);
// into a pipe or a file kept raw, as grep prints names, so that scripts see the bytes. Its
// trailing LF, if any, stays a line end.
//   ("A\x1b]0;X\a.C\n", true) -> "A\\x1B]0;X\\x07.C\n"      (..., false) -> unchanged
std::string ForOutput(std::string_view text, bool toTerminal);

}  // namespace tarnwick

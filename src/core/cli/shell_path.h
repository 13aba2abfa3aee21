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

}  // namespace tarnwick

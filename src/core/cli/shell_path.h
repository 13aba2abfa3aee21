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

// A name or path for a message of one line: a control byte (a tab, a line end) is written
// as \t, \n, \r or \xHH, and a backslash as \\; every other byte is kept.
//   "A\tB.C" -> "A\\tB.C"
std::string EscapeControlBytes(std::string_view text);

}  // namespace tarnwick

#pragma once

#include <string>
#include <string_view>

#include "core/common/control_bytes.h"

namespace tarnwick {

// A member's path as the command line prints it: the directory of the index as the user
// gave it, joined with the member's name, so that a shell or an editor started in the same
// place can open it (as grep -r names what it found):
//   ("sample/Pellicor.ndx", "QSORT3.C")  -> "sample/QSORT3.C"
//   ("Pellicor.ndx", "QSORT3.C")         -> "QSORT3.C"
//   ("/data/./x.ndx", "A.C")             -> "/data/./A.C"   (kept as given)
std::string ShellPath(std::string_view indexAsGiven, std::string_view memberName);

// Index text bound for standard output (a member's path, a Files line, a dumped line): on a
// terminal escaped as messages are, so that no name can drive it (as ls quotes names there);
// into a pipe or a file kept raw, as grep prints names, so that scripts see the bytes. Its
// trailing LF, if any, stays a line end.
//   ("A\x1b]0;X\a.C\n", true) -> "A\\x1B]0;X\\x07.C\n"      (..., false) -> unchanged
std::string ForOutput(std::string_view text, bool toTerminal);

}  // namespace tarnwick

#pragma once

// Locate file: the next Files line that holds the text of FindDialog2, shown by moving the
// Files, Groups and Sections lists to it.

// The Locate file command: the next press starts at the first Files line.
void OpenLocateFile();

// One press of Find Next: from LocateIndex on to the next matching Files line. The three lists
// are moved by program, so the Sections and Groups windows' reactions to a choice do not run.
// With no further match the dialog closes, "File cannot be located" is shown and the next
// press starts at the first line again.
void LocateFileStep();

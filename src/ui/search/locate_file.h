#pragma once

#include <cstdint>

class FindDialog;
class QWidget;
struct SearchStatusLine;

// Locate file: the next Files line that holds the text of FindDialog2, shown by moving the
// Files, Groups and Sections lists to it.

// Locate file's part of the viewer state, held by the main window: the next Files line tested.
struct LocateFilePosition {
    std::int32_t LocateIndex = 0;
};

// The Locate file command: the next press starts at the first Files line.
void OpenLocateFile(LocateFilePosition& at, FindDialog* dialog);

// One press of Find Next: from LocateIndex on to the next matching Files line, then `mainWindow`
// (which holds the lists) comes to the front. The three lists are moved by program, so the
// Sections and Groups windows' reactions to a choice do not run. With no further match the
// dialog closes, "File cannot be located" is shown and the next press starts at the first line
// again.
void LocateFileStep(LocateFilePosition& at, FindDialog* dialog, const SearchStatusLine& status,
                    QWidget* mainWindow);

#pragma once

#include <QString>
#include <string_view>

class TViewFileForm;

// Opens a Files line's member file in a new view window (the work of a double-click or
// Enter in the Files list).
void OpenFilesLine(std::string_view filesLine);

// Gives a newly opened view window the first free of the view slots (kViewSlotCount, on the
// main window) and shows the name on that slot's View-menu entry; with all slots taken the
// window gets none. The window's next close (its `closed` signal) empties the slot again and
// hides the entry.
void AssignViewSlot(TViewFileForm* window, const QString& name);

// Brings back the window of view slot 0..11 (File1..File12, F1..F12); nothing when empty.
void BringBackViewSlot(int slot);

#pragma once

#include <QString>
#include <string_view>

class TViewFileForm;

// View slots 0..11: the View-menu entries File1..File12 and the keys F1..F12.
inline constexpr int kViewSlotCount = 12;

// Opens a Files line's member file in a new view window (the work of a double-click or
// Enter in the Files list).
void OpenFilesLine(std::string_view filesLine);

// Gives a newly opened view window the first free of the twelve view slots and shows the
// name on that slot's View-menu entry; with all slots taken the window gets none.
void AssignViewSlot(TViewFileForm* window, const QString& name);

// Brings back the window of view slot 0..11 (File1..File12, F1..F12); nothing when empty.
void BringBackViewSlot(int slot);

// A view window's close reaction: empties the slot that holds the window and hides its entry.
// A window without a slot, or one that gave its slot back at an earlier close, changes nothing:
// its old entry may belong to another window by now.
void ReleaseViewSlot(TViewFileForm* window);

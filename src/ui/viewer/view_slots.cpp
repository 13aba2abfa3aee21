#include "viewer/view_slots.h"

// Placeholder bodies until the main window's slots are in place.
void OpenFilesLine(std::string_view) {}
void AssignViewSlot(TViewFileForm*, const QString&) {}
void BringBackViewSlot(int) {}
void ReleaseViewSlot(TViewFileForm*) {}

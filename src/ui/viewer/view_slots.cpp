#include "viewer/view_slots.h"

// Placeholder bodies until the view windows are built.
void OpenFilesLine(std::string_view) {}
void AssignViewSlot(TViewFileForm*, const QString&) {}
void BringBackViewSlot(int) {}

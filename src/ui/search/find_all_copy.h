#pragma once

// What Copy and Copy all results put on the clipboard from Find all's rows.

class FindAllModel;
class QItemSelection;
class QMimeData;

// The copy of the selected rows (or all rows), made when a program first asks for its text:
// folding later does not change it, and it gives nothing once the model has been cleared.
QMimeData* FindAllCopyOf(const FindAllModel& model, const QItemSelection& selection);
QMimeData* FindAllCopyOfAll(const FindAllModel& model);

#pragma once

// What Copy and Copy all results put on the clipboard from Find all's rows: a list an editor's
// quickfix or grep buffer takes (`vim -q`, Kate's and VS Code's problem matchers), as
// `tarnwick-ndx find` prints it for the index given by its full path:
//   /coll/QSORT.C:2:static int needle;
//   /coll/QSORT.C-3-void swap(int *a, int *b);      a line of context, when they are shown
//   --                                              between groups, when context is shown
// Member rows and missing or unreadable members are not copied; a copy of member rows alone
// gives their paths, one a line.

#include "core/catalogue/member_path.h"

class FindAllModel;
class QItemSelection;
class QMimeData;

// The copy of the selected rows (or all rows), made when a program first asks for its text:
// folding later does not change it, and it gives nothing once the model has been cleared.
// `index` is the loaded index, whose directory the paths name; `groups` puts "--" between
// groups of lines that are not adjacent.
QMimeData* FindAllCopyOf(const FindAllModel& model, const QItemSelection& selection,
                         const tarnwick::IndexLocation& index, bool groups);
QMimeData* FindAllCopyOfAll(const FindAllModel& model, const tarnwick::IndexLocation& index,
                            bool groups);

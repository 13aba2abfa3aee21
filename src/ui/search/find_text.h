#pragma once

#include <QString>
#include <cstdint>

#include "core/search/searched_file.h"

class FindDialog;
class TViewFileForm;
class ViewSlotTable;
struct SearchStatusLine;

// Find text: the next line of any member file, in Files order, that holds the text of
// FindDialog1, shown selected in the search's own view window, FindView.

// Find text's part of the viewer state, held by the main window: where the next press goes on.
struct FindTextPosition {
    TViewFileForm* FindView = nullptr;
    tarnwick::SearchedFile FindLines;
    std::int32_t FindTop = 0;
    std::int32_t FindLeft = 0;
    std::int32_t FindFileIndex = 0;
    std::int64_t FindLineIndex = 0;
};

// The Find text command: the next press starts over with the first file. An open FindView
// stays until that press closes it.
void OpenFindText(FindTextPosition& at, FindDialog* dialog);

// One press of Find Next: on from the last match to the next one. FindView shows one file at a
// time; when the search moves past its file it is closed and destroyed, and the next file's
// window opens where it stood, with a slot of `viewSlots`. With no further match the dialog
// closes, "No more matches found" is shown and the next press starts over.
void FindTextStep(FindTextPosition& at, FindDialog* dialog, const SearchStatusLine& status,
                  ViewSlotTable& viewSlots);

// What a screen reader is told of a match, whose line is `line` (from 0) and reads `text`:
// "line 4: text", or "QSORT3.C line 4: text" when `member` names the member it moved to.
QString MatchPhrase(const QString& member, int line, const QString& text);

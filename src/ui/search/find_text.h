#pragma once

// Find text: the next line of any member file, in Files order, that holds the text of
// FindDialog1, shown selected in the search's own view window, FindView.

// The Find text command: the next press starts over with the first file. An open FindView
// stays until that press closes it.
void OpenFindText();

// One press of Find Next: on from the last match to the next one. FindView shows one file at a
// time; when the search moves past its file it is closed and destroyed, and the next file's
// window opens where it stood. With no further match the dialog closes, "No more matches
// found" is shown and the next press starts over.
void FindTextStep();

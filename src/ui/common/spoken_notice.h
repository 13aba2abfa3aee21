#pragma once

#include <QString>

class QWidget;

// Says a phrase to a screen reader: what a step did where the focus does not move to show it
// (Find Next's match, the Files line Locate file found, Find all's summary). The phrase is the
// name of a notice of `window`'s that is never drawn, told to the reader as shown; Orca speaks
// a notification as it appears. (Qt 6.4 passes a name or description change on only as a
// changed object, which Orca speaks only for the object with the focus, and the focus stays
// in the dialog the user types in; Qt passes no alert or live-region events on at all.)
void SayToScreenReader(QWidget* window, const QString& phrase);

// The phrase last said near `window`, empty if none.
QString LastSaidToScreenReader(QWidget* window);

#pragma once

// The ui/common folder's entry points for tests: the program calls none of them.

class QAccessibleEvent;

// Where the accessibility events of the line lists and view windows go while it is set: to
// `sink`, even though no assistive technology listens (Qt drops every event then, as it does
// on the offscreen platform). Null gives them back to Qt.
using AccessibleEventSink = void (*)(QAccessibleEvent* event);
void SetAccessibleEventSinkForTesting(AccessibleEventSink sink);

// Whether an event Qt sends by itself (not through SendAccessibleEvent) is passed on to the
// reader once the lists' interfaces are installed: Qt's item view's own focus and selection
// events for a line list's rows are not.
bool PassesItsOwnEventOnForTesting(QAccessibleEvent* event);

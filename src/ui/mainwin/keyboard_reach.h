#pragma once

// What the keyboard reaches beyond each window's own keys, for every window of the program:
// - Ctrl+Tab and Ctrl+Shift+Tab in the main window move through the three lists in order,
//   Sections, Groups, Files and round again (the frame's own Ctrl+Tab goes back and forth
//   between the two lists used last);
// - Shift+F10 opens the context menu of the widget with the keyboard focus wherever the Menu
//   key does (a keyboard without a Menu key has no other way to the view windows' Copy path
//   and Line numbers).
// Installed on the application after the main window's frame has its children (the frame
// hears Ctrl+Tab by a filter on the application too, and the filter installed last hears a key
// first).
void InstallKeyboardReach();

#pragma once

// Gives a screen reader what Qt does not build by itself: the line lists and a view window's
// lines (see LineListAccessible, FileLinesAccessible), and the role of a window for the
// program's free-standing windows (the Notes, view and Find all windows), which Qt would
// otherwise report as a plain filler; menu entries are named without a caption's closing dots
// (MenuEntryAccessible). Installed once, before the first window is created.
void InstallAccessibleInterfaces();

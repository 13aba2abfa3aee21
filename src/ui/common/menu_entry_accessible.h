#pragma once

#include <QString>

// Menu entries read to a screen reader without the dots that end a caption such as
// "Load index...": Qt names an entry by its text, and a reader speaks the three full stops
// ("dot dot dot"). The caption on screen keeps them; only the accessible name drops them.
// The interface is our own because Qt's menu entry interface is private to Qt and names an
// entry by its text alone; the rest behaves as Qt's does (role, state, keys, press).
// Installed once, before the first menu is read.
void InstallMenuEntryAccessibility();

// The name a reader hears for a menu caption: without its mnemonic marks ("&&" stays one '&')
// and without the "..." it ends in.
QString SpokenMenuCaption(const QString& caption);

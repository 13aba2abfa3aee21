#pragma once

#include <functional>

class QWidget;

// Gives the application its title and creates the ten windows that live for the whole run,
// in their fixed order, each in its global pointer: the main window first, then the About
// box, the "Invalid index file" box, the Files, Groups and Sections windows, the Notes window
// and the other three message boxes. The entry point then runs MainForm->InitViewer().
// `windowCreated`, when given, is told of each window as soon as it exists.
void CreateForms(const std::function<void(QWidget*)>& windowCreated = {});

// Destroys them again once the message loop has ended (and between tests).
void DestroyForms();

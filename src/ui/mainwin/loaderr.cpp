/*
 * Hands fixed wording and a point to the base message box form, adding only an object name.
 */
#include "ui/mainwin/loaderr.h"

// Stays null until assigned elsewhere: constructing a box does not set it.
TLoadErrorBox* LoadErrorBox = nullptr;

TLoadErrorBox::TLoadErrorBox(QWidget* parent)
    : MessageBoxForm(parent,
                     {QStringLiteral("Load error"), QStringLiteral("Error loading file"),
                      QStringLiteral("Please verify that the file you wish to load is located"),
                      QStringLiteral("in the same directory as the index file and try again.")},
                     QPoint(466, 182)) {
    setObjectName(QStringLiteral("LoadErrorBox"));
}

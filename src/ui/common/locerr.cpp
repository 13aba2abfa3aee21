/*
 * Supplies the wording and screen place of the box for a failed file search; LocateErrorBox starts
 * null, so it has to be set before use.
 */
#include "ui/common/locerr.h"

TLocateErrorBox* LocateErrorBox = nullptr;

TLocateErrorBox::TLocateErrorBox(QWidget* parent)
    : MessageBoxForm(parent,
                     {QStringLiteral("Not found"), QStringLiteral("File cannot be located"),
                      QStringLiteral("Tarnwick was unable to locate another matching"),
                      QStringLiteral("file desciption for the string which you specified.")},
                     QPoint(229, 164)) {
    setObjectName(QStringLiteral("LocateErrorBox"));
}

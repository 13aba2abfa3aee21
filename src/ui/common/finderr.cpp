/*
 * Hands the base form its four fixed texts and a point, then names the object; FindErrorBox starts
 * null and the constructor leaves it so.
 */
#include "ui/common/finderr.h"

TFindErrorBox* FindErrorBox = nullptr;

TFindErrorBox::TFindErrorBox(QWidget* parent)
    : MessageBoxForm(parent,
                     {QStringLiteral("Not found"), QStringLiteral("No more matches found"),
                      QStringLiteral("Tarnwick was unable to locate another match for"),
                      QStringLiteral("the search string and options which you specified.")},
                     QPoint(229, 164)) {
    setObjectName(QStringLiteral("FindErrorBox"));
}

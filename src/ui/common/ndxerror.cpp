/*
 * Supplies the wording and place of the load failure box; BadIndexBox must be set before
 * LoadIndex, which runs it when loading fails.
 */
#include "ui/common/ndxerror.h"

TBadIndexBox* BadIndexBox = nullptr;

TBadIndexBox::TBadIndexBox(QWidget* parent)
    : MessageBoxForm(parent,
                     {QStringLiteral("Load Error"), QStringLiteral("Invalid index file"),
                      QStringLiteral("Please  verify that the index file you tried"),
                      QStringLiteral("to load is intact and in the right format.")},
                     QPoint(232, 164)) {
    setObjectName(QStringLiteral("BadIndexBox"));
}

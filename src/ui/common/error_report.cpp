/*
 * Shows the text in a critical box over the active window, returning once it is closed.
 */
#include "ui/common/error_report.h"

#include <QApplication>
#include <QMessageBox>

void ReportHandlerError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("ErrorReport");
    box.exec();
}

/*
 * Delivers events through Qt inside a try block, so an exception from a handler is caught here and
 * reported instead of unwinding through the event loop.
 */
#include "ui/mainwin/viewer_application.h"

#include <exception>

#include "ui/common/error_report.h"

ViewerApplication::ViewerApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ViewerApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportHandlerError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportHandlerError(QStringLiteral("An unexpected error ended the last command."));
    }
    // An event whose handler threw counts as not handled.
    return false;
}

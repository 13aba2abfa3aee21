#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler is shown by the general
// error report and the program goes on; only Exit ends it.
class ViewerApplication : public QApplication {
    Q_OBJECT
public:
    ViewerApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"

int main(int, char** argv) {
    // The program takes no command line: Qt is given the program's name alone.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ViewerApplication application(qtArgc, qtArgv);
    // The installed desktop entry's id: compositors find the program's icon and menu entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNWICK_APP_ID));

    CreateForms();
    MainForm->InitViewer();
    application.exec();
    DestroyForms();
    return 0;
}

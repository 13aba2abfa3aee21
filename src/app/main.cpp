#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"

int main(int, char** argv) {
    // The program takes no command line: Qt is given the program's name alone.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ViewerApplication application(qtArgc, qtArgv);

    CreateForms();
    MainForm->InitViewer();
    application.exec();
    DestroyForms();
    return 0;
}

// The viewer's start-up as the user meets it, in a fresh process: the program's own entry
// (application, the ten windows, InitViewer, which loads Pellicor.ndx from the current
// directory where there is one), up to the first paint of the main window and its lists;
// then it quits. Timed as a whole process by run.sh, once in a directory with a large index
// and once in one without.
//   startup_to_paint DIRECTORY
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"

int main(int argc, char** argv) {
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: startup_to_paint DIRECTORY\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ViewerApplication application(qtArgc, qtArgv);
    // A refused index would wait on its modal box: fail instead of hanging.
    bool modal = false;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&modal] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            modal = true;
            box->close();
        }
    });
    watchdog.start(50);

    CreateForms();
    MainForm->InitViewer();
    while (!MainForm->windowHandle() || !MainForm->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (CatalogueList* list :
         {SectionsForm->SectionList, GroupsForm->GroupList, FilesForm->FileList})
        list->viewport()->repaint();
    std::printf("files %d\n", MainForm->FileCount);
    DestroyForms();
    return modal ? 1 : 0;
}

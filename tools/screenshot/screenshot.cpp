// Renders the viewer on a collection to PNG files, without a display: the main window as it
// stands after start-up, and optionally the About box and the "Invalid index file" box.
//   tarnwick-screenshot COLLECTION_DIR MAIN.png [ABOUT.png [BOX.png]]
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "mainwin/about.h"
#include "mainwin/mainform.h"
#include "mainwin/ndxerror.h"
#include "mainwin/startup.h"
#include "mainwin/viewer_application.h"

namespace {

bool Save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    const QPixmap picture = window->grab();
    if (picture.save(path)) return true;
    std::fprintf(stderr, "tarnwick-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

bool SaveDialog(QWidget* dialog, const QString& path) {
    dialog->show();
    const bool saved = Save(dialog, path);
    dialog->hide();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COLLECTION_DIR MAIN.png [ABOUT.png [BOX.png]]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    ViewerApplication application(qtArgc, argv);

    // Output paths are taken before the viewer moves into the collection's directory.
    QStringList outputs;
    for (int i = 2; i < argc; ++i) outputs << QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[i]));
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "tarnwick-screenshot: cannot enter %s\n", argv[1]);
        return 1;
    }

    CreateForms();
    MainForm->InitViewer();
    bool ok = Save(MainForm, outputs[0]);
    if (outputs.size() > 1) ok = SaveDialog(AboutBox, outputs[1]) && ok;
    if (outputs.size() > 2) ok = SaveDialog(BadIndexBox, outputs[2]) && ok;
    DestroyForms();
    return ok ? 0 : 1;
}

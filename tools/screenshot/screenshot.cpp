// Renders the viewer on a collection to PNG files, without a display: the main window as it
// stands after start-up, and optionally the About box and the "Invalid index file" box.
//   tarnwick-screenshot COLLECTION_DIR MAIN.png [ABOUT.png [BOX.png]]
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <cstdio>

#include "ui/mainwin/about.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/ndxerror.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"

#include <QMainWindow>

namespace {

// The offscreen platform has no window manager, so the window is framed here with a title bar
// drawn by the style, as a desktop would show it.
QPixmap Framed(QWidget* window, const QPixmap& content) {
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    bar.icon = window->windowIcon();
    bar.titleBarFlags = window->windowFlags() | Qt::WindowTitleHint;
    if (qobject_cast<QMainWindow*>(window))
        bar.titleBarFlags |=
            Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    bar.titleBarState = Qt::WindowActive;
    bar.state |= QStyle::State_Active;
    bar.subControls = QStyle::SC_All;
    const int border = 1;
    const int barHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window) + 4;
    const QSize size(content.width() + 2 * border, content.height() + barHeight + border);
    bar.rect = QRect(border, border, content.width(), barHeight - border);

    QPixmap framed(size);
    framed.fill(window->palette().color(QPalette::Window));
    QPainter painter(&framed);
    window->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, window);
    painter.drawPixmap(border, barHeight, content);
    painter.setPen(window->palette().color(QPalette::Dark));
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return framed;
}

bool Save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    const QPixmap picture = Framed(window, window->grab());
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
    for (int i = 2; i < argc; ++i)
        outputs << QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[i]));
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

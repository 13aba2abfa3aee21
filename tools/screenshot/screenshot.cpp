// Renders the viewer on a collection to PNG files, without a display, each shot as a user
// would reach it:
//   tarnwick-screenshot COLLECTION_DIR SHOT=FILE.png...
//   main      the main window as it stands after start-up
//   view      the view window of the first Files line (or of --member NAME), opened as a
//             double-click opens it
//   find      the Find text dialog over the view window of the first match of --find TEXT
//             ("pivot" unless given)
//   marked    that match's view window alone, the match marked and the source coloured
//   findbar   the view window of --member NAME with its find bar open on --find TEXT, the
//             occurrences marked and counted
// With --scheme FILE the windows take the palette of a qt6ct colour scheme, as on a desktop
// that sets its theme through qt6ct.
//   about     the About box
//   badindex  the "Invalid index file" box
// Shots are taken in the order given; a view window opened for one stays open for the next.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/common/about.h"
#include "ui/common/ndxerror.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/viewfile.h"

namespace {

// The offscreen platform has no window manager, so each window is framed here with a title bar
// drawn by the style, as a desktop would show it.
QPixmap Framed(QWidget* window) {
    QApplication::processEvents();
    const QPixmap content = window->grab();
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    bar.icon = window->windowIcon();
    bar.titleBarFlags = window->windowFlags() | Qt::WindowTitleHint;
    if (qobject_cast<QMainWindow*>(window) || window->isWindow())
        bar.titleBarFlags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (qobject_cast<QMainWindow*>(window)) bar.titleBarFlags |= Qt::WindowMinMaxButtonsHint;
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

// Several windows as they stand on the screen, the last one in front: a dialog over the
// window it works on.
QPixmap Composed(const std::vector<QWidget*>& windows) {
    std::vector<QPixmap> framed;
    QRect bounds;
    for (QWidget* window : windows) {
        framed.push_back(Framed(window));
        bounds |= QRect(window->pos(), framed.back().size());
    }
    QPixmap picture(bounds.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (std::size_t i = 0; i < windows.size(); ++i)
        painter.drawPixmap(windows[i]->pos() - bounds.topLeft(), framed[i]);
    return picture;
}

bool Save(const QPixmap& picture, const QString& path) {
    if (picture.save(path)) return true;
    std::fprintf(stderr, "tarnwick-screenshot: cannot write %s\n", qPrintable(path));
    return false;
}

QPixmap ShownDialog(QWidget* dialog) {
    dialog->show();
    const QPixmap picture = Framed(dialog);
    dialog->hide();
    return picture;
}

// Opens a member as the user does: select its Files line, then what a double-click does.
QWidget* OpenMember(const QString& member) {
    CatalogueList* list = FilesForm->FileList;
    int chosen = list->count() > 0 ? 0 : -1;
    for (int n = 0; n < list->count() && !member.isEmpty(); ++n) {
        const std::string_view line = list->lines()[static_cast<std::size_t>(n)];
        if (line.size() > 2 && QString::fromLatin1(line.substr(2, 12)).trimmed() == member)
            chosen = n;
    }
    if (chosen < 0) return nullptr;
    list->setItemIndex(chosen);
    FilesForm->FileListDblClick();
    if (!ViewFileForm) return nullptr;
    // Beside the main window, as a desktop would place a new window, and a little narrower
    // than its own preference so that the picture stays readable in a README.
    ViewFileForm->resize(ViewFileForm->sizeHint().boundedTo(QSize(640, 420)));
    ViewFileForm->move(MainForm->pos() + QPoint(160, 90));
    return ViewFileForm;
}

// The first match of `text`, found as the user finds it: Ctrl+F, the text typed, Find Next.
// The dialog stands over the lower right of the match's window, clear of the matching line,
// which the search brings to the top.
QPixmap FindShot(const QString& text) {
    MainForm->Find1Click();
    MainForm->FindDialog1->FindText->setText(text);
    MainForm->FindDialog1->FindNext->click();
    QWidget* view = MainForm->FindText.FindView;
    if (!view) return {};
    view->resize(view->sizeHint().boundedTo(QSize(640, 420)));
    view->move(MainForm->pos() + QPoint(160, 90));
    QWidget* dialog = MainForm->FindDialog1;
    dialog->adjustSize();
    dialog->move(view->pos() + QPoint(view->width() - dialog->width() + 60,
                                      view->height() - dialog->height() + 40));
    return Composed({view, dialog});
}

// The Find text window of the first match of `text`, on its own.
QPixmap MarkedShot(const QString& text) {
    if (!MainForm->FindText.FindView) FindShot(text);
    QWidget* view = MainForm->FindText.FindView;
    return view ? Framed(view) : QPixmap();
}

// The member's window with its find bar open on `text`, typed as the user types it after /.
QPixmap FindBarShot(QWidget*& view, const QString& member, const QString& text) {
    if (!view) view = OpenMember(member);
    auto* window = qobject_cast<TViewFileForm*>(view);
    if (!window) return {};
    window->resize(window->width(), window->height() + 40);
    window->FileLines->setFocus();
    emit window->FileLines->findInFileRequested();
    window->FindInFile->Text->setText(text);
    while (window->FindInFile->searching()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The eighth occurrence, as after seven presses of Enter: the first below the window's
    // first screen, brought to stand a third of the way down.
    for (int n = 0; n < 7; ++n) window->FindInFile->findNext();
    return Framed(window);
}

// The palette of a qt6ct colour scheme (its active, inactive and disabled lists of colours, one
// per role in the roles' order), as the qt6ct platform theme gives it to the program: a stock
// theme, not one tuned for the pictures.
bool LoadScheme(const QString& path, QPalette& palette) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active_colors=", QPalette::Active},
        {"inactive_colors=", QPalette::Inactive},
        {"disabled_colors=", QPalette::Disabled}};
    bool found = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        for (const auto& [key, group] : groups) {
            if (!line.startsWith(key)) continue;
            found = true;
            const QList<QByteArray> colours = line.mid(qstrlen(key)).split(',');
            for (qsizetype role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
                palette.setColor(group, static_cast<QPalette::ColorRole>(role),
                                 QColor::fromString(colours[role].trimmed()));
        }
    }
    return found;
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s COLLECTION_DIR [--member NAME] [--find TEXT] [--scheme QT6CT.conf] "
                 "SHOT=FILE.png...\n"
                 "shots: main, view, find, marked, findbar, about, badindex\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage(argv[0]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    ViewerApplication application(qtArgc, argv);

    // Output paths are taken before the viewer moves into the collection's directory.
    std::vector<std::pair<QString, QString>> shots;
    QString member;
    QString findText = QStringLiteral("pivot");
    for (int i = 2; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (word == QLatin1String("--member") && i + 1 < argc) {
            member = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (word == QLatin1String("--scheme") && i + 1 < argc) {
            QPalette scheme = QApplication::palette();
            if (!LoadScheme(QString::fromLocal8Bit(argv[++i]), scheme)) {
                std::fprintf(stderr, "%s: cannot read the colour scheme %s\n", argv[0], argv[i]);
                return 2;
            }
            QApplication::setPalette(scheme);
            continue;
        }
        if (word == QLatin1String("--find") && i + 1 < argc) {
            findText = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (equals <= 0) return Usage(argv[0]);
        shots.emplace_back(word.left(equals),
                           QDir::current().absoluteFilePath(word.mid(equals + 1)));
    }
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "tarnwick-screenshot: cannot enter %s\n", argv[1]);
        return 1;
    }

    CreateForms();
    MainForm->InitViewer();
    QWidget* view = nullptr;
    const std::map<QString, std::function<QPixmap()>> takes = {
        {QStringLiteral("main"), [] { return Framed(MainForm); }},
        {QStringLiteral("about"), [] { return ShownDialog(AboutBox); }},
        {QStringLiteral("badindex"), [] { return ShownDialog(BadIndexBox); }},
        {QStringLiteral("view"),
         [&] {
             if (!view) view = OpenMember(member);
             return view ? Framed(view) : QPixmap();
         }},
        {QStringLiteral("find"), [&] { return FindShot(findText); }},
        {QStringLiteral("marked"), [&] { return MarkedShot(findText); }},
        {QStringLiteral("findbar"), [&] { return FindBarShot(view, member, findText); }},
    };
    bool ok = true;
    for (const auto& [shot, path] : shots) {
        const auto take = takes.find(shot);
        if (take == takes.end()) {
            std::fprintf(stderr, "tarnwick-screenshot: no shot called %s\n", qPrintable(shot));
            ok = false;
            continue;
        }
        const QPixmap picture = take->second();
        if (picture.isNull()) {
            std::fprintf(stderr, "tarnwick-screenshot: nothing to show for %s\n", qPrintable(shot));
            ok = false;
            continue;
        }
        ok = Save(picture, path) && ok;
    }
    DestroyForms();
    return ok ? 0 : 1;
}

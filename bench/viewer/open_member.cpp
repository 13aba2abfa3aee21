// Opens a member file in a view window in a fresh process, as a double-click does after the
// readability test, and reports what the user meets, one "key value" a line:
//   open_ms       create, caption, fill from the file, show and draw the window
//   growth_mb     resident memory added by the open, once drawn; peak_mb the peak on the way
//   lines, bytes  what the window holds
//   top_ms        select and bring to top line LINE, then draw (with LINE given)
//   end_ok        End reaches the last line and shows it whole (1) or not (0)
// All above a baseline with an empty view window already drawn, so that starting Qt is not
// counted. A file that cannot be held ends in the general error report: the box is closed at
// once and "refused 1" is printed instead.
//   open_member PATH [LINE]
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "bench/viewer/show_and_draw.h"
#include "ui/common/line_list_view.h"
#include "ui/viewer/viewfile.h"

namespace {

long ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

long PeakResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A modal box would wait for the user; this benchmark closes it and says so.
void CloseModalBoxes(bool& refused) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&refused] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            refused = true;
            std::printf("report %s\n", qPrintable(static_cast<QMessageBox*>(box)->text()));
            box->close();
        }
    });
    timer->start(10);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_member PATH [LINE]\n");
        return 2;
    }
    bool refused = false;
    CloseModalBoxes(refused);
    TViewFileForm* empty = CreateViewWindow();
    ShowAndDraw(empty);
    const long baseline = ResidentBytes();

    const auto start = std::chrono::steady_clock::now();
    TViewFileForm* window = CreateViewWindow();
    window->setWindowTitle(QStringLiteral("BIG.TXT"));
    const bool loaded = window->LoadMemberFile(argv[1]);
    ShowAndDraw(window);
    const double openMs = MillisecondsSince(start);
    if (!loaded || refused) {
        std::printf("refused 1\nopen_ms %.2f\npeak_mb %.1f\n", openMs,
                    (PeakResidentBytes() - baseline) / 1e6);
        return 0;
    }

    LineListView* list = window->FileLines;
    const long lines = list->count();
    const long bytes = static_cast<long>(list->lines().bufferSize());
    std::printf("open_ms %.2f\n", openMs);
    std::printf("growth_mb %.1f\npeak_mb %.1f\n", (ResidentBytes() - baseline) / 1e6,
                (PeakResidentBytes() - baseline) / 1e6);
    std::printf("lines %ld\nbytes %ld\n", lines, bytes);

    if (argc > 2) {
        const int line = std::atoi(argv[2]);
        const auto moved = std::chrono::steady_clock::now();
        list->selectAndBringToTop(line);
        list->viewport()->repaint();
        std::printf("top_ms %.3f\ntop_ok %d\n", MillisecondsSince(moved),
                    list->itemIndex() == line && list->topIndex() == line);
    }
    list->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(list, &end);
    list->viewport()->repaint();
    const QRect last = list->visualRect(list->model()->index(static_cast<int>(lines - 1), 0));
    std::printf("end_ok %d\n",
                list->itemIndex() == lines - 1 && list->viewport()->rect().contains(last));
    return 0;
}

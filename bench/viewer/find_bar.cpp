// Types a word into a view window's find bar over a large member, a key at a time as a user
// does, and reports what the user meets, one "key value" a line:
//   key_max_ms    the longest a keystroke held the UI thread
//   stall_max_ms  the longest the event loop went without a turn, from the first key to the
//                 count (what a user would see as a frozen window)
//   count_ms      from the last key to the count in the bar
//   occurrences   the count
//   find_bar PATH WORD
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/viewer/show_and_draw.h"
#include "ui/viewer/viewfile.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: find_bar PATH WORD\n");
        return 2;
    }
    QApplication app(argc, argv);
    TViewFileForm* window = CreateViewWindow();
    if (!window->LoadMemberFile(argv[1])) return 1;
    ShowAndDraw(window);
    FindInFileBar* bar = window->FindInFile;
    bar->open();
    QCoreApplication::processEvents();

    const QString word = QString::fromUtf8(argv[2]);
    double keyMax = 0, stallMax = 0;
    Clock::time_point turn = Clock::now();
    auto spin = [&](Clock::duration forAtLeast) {
        const Clock::time_point until = Clock::now() + forAtLeast;
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const Clock::time_point now = Clock::now();
            stallMax = std::max(stallMax, Ms(now - turn));
            turn = now;
        } while (Clock::now() < until);
    };
    Clock::time_point lastKey;
    for (const QChar c : word) {
        // A typist's pace: a key every 120 ms, the searches of the shorter words under way.
        spin(std::chrono::milliseconds(120));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        lastKey = Clock::now();
        QApplication::sendEvent(bar->Text, &press);
        QApplication::sendEvent(bar->Text, &release);
        const Clock::time_point done = Clock::now();
        keyMax = std::max(keyMax, Ms(done - lastKey));
        stallMax = std::max(stallMax, Ms(done - turn));
        turn = done;
    }
    while (bar->searching()) spin(std::chrono::milliseconds(0));
    const double countMs = Ms(Clock::now() - lastKey);
    const std::uint64_t occurrences = bar->occurrences() ? bar->occurrences()->size() : 0;
    std::printf("key_max_ms %.3f\nstall_max_ms %.3f\ncount_ms %.3f\noccurrences %llu\n", keyMax,
                stallMax, countMs, static_cast<unsigned long long>(occurrences));
    std::printf("count %s\n", bar->Count->text().toUtf8().constData());
    return 0;
}

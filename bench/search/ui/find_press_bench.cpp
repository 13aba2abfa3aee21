// Times one Find Next press of Find text in the running viewer (offscreen) over a collection
// whose members hold no match: find_press_bench [-c] INDEX TEXT [RUNS], -c ticking Match case
// as tarnwick-ndx find -c asks for it. Each run is the Find text
// command and one press, which searches every member and ends in the "No more matches found"
// box; the box is closed by the first turn of its own event loop, so nothing waits for a user.
// Prints "press_ms <median>".
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/mainwin/load_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"
#include "ui/search/find_dialog.h"

int main(int argc, char** argv) {
    // -s: match case, as tarnwick-ndx find takes it.
    const bool matchCase = argc > 1 && std::string(argv[1]) == "-s";
    char** args = argv + (matchCase ? 1 : 0);
    const int count = argc - (matchCase ? 1 : 0);
    if (count < 3) {
        std::fprintf(stderr, "usage: %s [-s] INDEX TEXT [RUNS]\n", argv[0]);
        return 2;
    }
    // Absolute before the program moves to an empty directory, where no default index lies.
    const std::string index =
        QFileInfo(QString::fromLocal8Bit(args[1])).absoluteFilePath().toStdString();
    const QString text = QString::fromLocal8Bit(args[2]);
    const int runs = count > 3 ? std::max(1, std::atoi(args[3])) : 11;
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ViewerApplication application(qtArgc, qtArgv);
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());

    // Any modal box is closed by the first turn of its event loop. A refused index would show
    // one too, and the load's result says so.
    QTimer closer;
    closer.setInterval(0);
    int boxesClosed = 0;
    QObject::connect(&closer, &QTimer::timeout, [&boxesClosed] {
        // Accepted as its OK button does: the boxes refuse a close request.
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            box->accept();
            ++boxesClosed;
        }
    });

    CreateForms();
    MainForm->InitViewer();
    closer.start();
    const int loaded = LoadIndex(index);
    closer.stop();
    if (loaded != 1) {
        std::fprintf(stderr, "the index was refused: %s\n", index.c_str());
        return 2;
    }
    QApplication::processEvents();

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        MainForm->Find1Click();
        MainForm->FindDialog1->FindText->setText(text);
        MainForm->FindDialog1->MatchCase->setChecked(matchCase);
        QApplication::processEvents();
        boxesClosed = 0;
        closer.start();
        const auto start = std::chrono::steady_clock::now();
        MainForm->FindDialog1->FindNext->click();
        const auto end = std::chrono::steady_clock::now();
        closer.stop();
        if (boxesClosed != 1 || MainForm->FindText.FindView) {
            std::fprintf(stderr, "the press found a match: use a text that matches nothing\n");
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    std::printf("press_ms %.2f\nfiles %d\n", times[static_cast<std::size_t>(runs / 2)],
                MainForm->FileCount);
    DestroyForms();
    return 0;
}

// Times one Find all pass in the running viewer (offscreen) and the longest the event loop went
// without a turn while it ran: find_all_bench INDEX TEXT [RUNS], Match case ticked as
// tarnwick-ndx find -s asks for it. A timer of 1 ms records the largest gap between its ticks,
// so a stall of the UI thread (showing a batch of rows, the model's growth) is seen as it is.
// Then the list is painted once (the window at 720 by 480), and one more pass is stopped as
// soon as its first rows have arrived: how long Stop held the UI thread, and how long the
// stopped pass took to end by itself.
// Prints "pass_ms <median> stall_ms <largest> rows <rows of the last pass>", then
// "paint_ms <one paint of the list> stop_ms <Stop's call> ended_ms <until the pass ended>".
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/common/background_job.h"
#include "ui/mainwin/load_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"
#include "ui/search/find_all.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s INDEX TEXT [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string index =
        QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toStdString();
    const QString text = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    ViewerApplication application(qtArgc, qtArgv);
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    CreateForms();
    MainForm->InitViewer();
    if (LoadIndex(index) != 1) {
        std::fprintf(stderr, "the index was refused: %s\n", index.c_str());
        return 2;
    }
    OpenFindAll(MainForm);
    QApplication::processEvents();

    std::vector<double> times;
    qint64 stall = 0;
    for (int run = 0; run < runs; ++run) {
        FindAllForm->FindText->setText(text);
        FindAllForm->MatchCase->setChecked(true);
        QApplication::processEvents();
        QEventLoop loop;
        QObject::connect(FindAllForm, &TFindAllForm::finished, &loop, &QEventLoop::quit);
        QElapsedTimer sinceTick, pass;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { stall = std::max(stall, sinceTick.restart()); });
        pass.start();
        sinceTick.start();
        ticker.start();
        FindAllForm->Find();
        if (FindAllForm->running()) loop.exec();
        ticker.stop();
        stall = std::max(stall, sinceTick.elapsed());
        times.push_back(static_cast<double>(pass.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("pass_ms %.1f stall_ms %lld rows %d\n", times[times.size() / 2],
                static_cast<long long>(stall), FindAllForm->ResultModel->rowCount());

    FindAllForm->resize(720, 480);
    QApplication::processEvents();
    QElapsedTimer painting;
    painting.start();
    const QPixmap painted = FindAllForm->Results->viewport()->grab();
    const double paintMs = static_cast<double>(painting.nsecsElapsed()) / 1e6;

    FindAllForm->Find();
    QElapsedTimer waited;
    waited.start();
    while (FindAllForm->running() && FindAllForm->ResultModel->rowCount() == 0 &&
           waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QElapsedTimer stopping;
    stopping.start();
    FindAllForm->Stop();
    const double stopMs = static_cast<double>(stopping.nsecsElapsed()) / 1e6;
    while (BackgroundJob::LiveTasks() > 0 && stopping.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double endedMs = static_cast<double>(stopping.nsecsElapsed()) / 1e6;
    std::printf("paint_ms %.1f stop_ms %.2f ended_ms %.1f\n", paintMs, stopMs, endedMs);
    (void)painted;
    return 0;
}

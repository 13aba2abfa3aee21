// Loading a large index into the running window: the four models filled and the lists
// painted. The index comes from TARNWICK_LARGE_INDEX (bench/ui/run.sh makes one).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/catalogue/index_loader.h"
#include "ui/mainwin/load_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/mainwin/startup.h"
#include "ui/mainwin/viewer_application.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"

namespace {

// Absolute, taken before main() moves to an empty directory: a relative path would no longer
// name the index, and the refusal's modal box would wait for a user.
std::string IndexPath() {
    static const std::string path = [] {
        const char* given = std::getenv("TARNWICK_LARGE_INDEX");
        return given ? QFileInfo(QString::fromLocal8Bit(given)).absoluteFilePath().toStdString()
                     : std::string();
    }();
    return path;
}

// Closes any modal box at once, so that a refusal ends the benchmark rather than hanging it.
void CloseModalBoxes() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    timer->start(10);
}

void ShowLists() {
    for (CatalogueList* list :
         {SectionsForm->SectionList, GroupsForm->GroupList, FilesForm->FileList})
        list->viewport()->repaint();
    QApplication::processEvents();
}

void LoadIntoWindow(benchmark::State& state) {
    const std::string path = IndexPath();
    for (auto _ : state) {
        if (LoadIndex(path) != 1) {
            state.SkipWithError("the index was refused");
            return;
        }
        ShowLists();
    }
    state.counters["files_lines"] = MainForm->FileCount;
}
BENCHMARK(LoadIntoWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The core's load alone, for the share that the window adds.
void CoreLoadOnly(benchmark::State& state) {
    const std::string path = IndexPath();
    for (auto _ : state) {
        tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(CoreLoadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (IndexPath().empty()) {
        std::fprintf(stderr, "set TARNWICK_LARGE_INDEX to an index file\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    ViewerApplication application(qtArgc, argv);
    CloseModalBoxes();
    // Start where no default index lies, so the window is empty before the first load.
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    CreateForms();
    MainForm->InitViewer();
    QApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyForms();
    return 0;
}

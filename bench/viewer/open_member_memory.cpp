// Memory that opening a large member file in a view window adds to the process, measured in a
// fresh process: resident size after the window is shown and drawn, and the peak on the way,
// both above a baseline taken with an empty view window already drawn.
//   open_member_memory PATH
#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "ui/common/line_list_view.h"
#include "ui/viewer/viewfile.h"
#include "bench/viewer/show_and_draw.h"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_member_memory PATH\n");
        return 2;
    }
    TViewFileForm* empty = CreateViewWindow();
    ShowAndDraw(empty);
    const long baseline = ResidentBytes();

    TViewFileForm* window = CreateViewWindow();
    window->setWindowTitle(QStringLiteral("BIG.TXT"));
    if (!window->LoadMemberFile(argv[1])) return 1;
    ShowAndDraw(window);

    const long lines = static_cast<long>(window->FileLines->lines().size());
    const long bytes = static_cast<long>(window->FileLines->lines().bufferSize());
    const long growth = ResidentBytes() - baseline;
    const long peak = PeakResidentBytes() - baseline;
    const double budget = 1.5 * static_cast<double>(bytes) + 32.0 * static_cast<double>(lines);
    std::printf("file: %ld bytes, %ld lines\n", bytes, lines);
    std::printf("memory growth: %.1f MB (peak %.1f MB), budget %.1f MB: %s\n", growth / 1e6,
                peak / 1e6, budget / 1e6, peak <= budget ? "within" : "OVER");
    return 0;
}

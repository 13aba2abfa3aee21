// Timings of the view window on a large member file, in one process with a warm page cache.
// The file comes from make_member_file; its path is in TARNWICK_MEMBER_FILE.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/viewer/show_and_draw.h"
#include "core/viewer/member_lines.h"
#include "ui/common/line_list_view.h"
#include "ui/viewer/viewfile.h"

namespace {

std::string MemberFile() {
    const char* path = std::getenv("TARNWICK_MEMBER_FILE");
    return path ? path : "";
}

// Reading and splitting alone, without a window.
void BM_ReadMemberLines(benchmark::State& state) {
    const std::string path = MemberFile();
    for (auto _ : state) {
        tarnwick::MemberLines member = tarnwick::ReadMemberLines(path);
        if (!member.ok()) state.SkipWithError(member.error().c_str());
        benchmark::DoNotOptimize(member.value().size());
    }
}

// What a double-click on the member's Files line does after the readability test: create the
// window, caption it, fill it from the file, show it, bring it to the front, draw its rows.
void BM_OpenInViewWindow(benchmark::State& state) {
    const std::string path = MemberFile();
    for (auto _ : state) {
        TViewFileForm* window = CreateViewWindow();
        window->setWindowTitle(QStringLiteral("BIG.TXT"));
        if (!window->LoadMemberFile(path)) state.SkipWithError("cannot read the member file");
        ShowAndDraw(window);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// Select and bring to top line 1,500,000, then draw the rows now on screen.
void BM_SelectAndBringToTop(benchmark::State& state) {
    TViewFileForm* window = CreateViewWindow();
    if (!window->LoadMemberFile(MemberFile())) state.SkipWithError("cannot read the member file");
    ShowAndDraw(window);
    int line = 1'500'000;
    for (auto _ : state) {
        window->FileLines->selectAndBringToTop(line);
        window->FileLines->viewport()->repaint();
        line = line == 1'500'000 ? 1'499'000 : 1'500'000;  // really move on every round
    }
    delete window;
}

// Ctrl+A, then Ctrl+C: every line of the member decoded and put on the clipboard, which is
// what the window is busy with before it answers again.
void BM_CopyAllLines(benchmark::State& state) {
    TViewFileForm* window = CreateViewWindow();
    if (!window->LoadMemberFile(MemberFile())) state.SkipWithError("cannot read the member file");
    ShowAndDraw(window);
    for (auto _ : state) {
        window->FileLines->selectAllLines();
        window->FileLines->copySelection();
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    delete window;
}

// One screen of C with 200-column lines drawn, coloured (a .C member) or plain (.TXT): the
// same lines either way, so the pair gives what the colouring costs a paint.
void PaintScreen(benchmark::State& state, const char* path) {
    std::string text;
    const std::string code =
        "    if (a[i] < pivot) { swap_ints(&a[i], &a[lt]); lt++; i++; } /* less: to the left */ "
        "else if (a[i] > pivot) { swap_ints(&a[i], &a[gt]); gt--; } else { i++; } "
        "count += 0x1F; name = \"pivot\";";
    for (int i = 0; i < 20000; ++i) text += code.substr(0, 200) + "\n";
    TViewFileForm* window = CreateViewWindow();
    window->resize(1200, 900);
    window->FileLines->setLines(tarnwick::SplitMemberLines(text));
    window->FileLines->setMemberPath(path);
    ShowAndDraw(window);
    int top = 10000;
    for (auto _ : state) {
        window->FileLines->setTopIndex(top);
        window->FileLines->viewport()->repaint();
        top = top == 10000 ? 10100 : 10000;
    }
    delete window;
}
void BM_PaintColouredScreen(benchmark::State& state) {
    PaintScreen(state, "/bench/WIDE.C");
}
void BM_PaintPlainScreen(benchmark::State& state) {
    PaintScreen(state, "/bench/WIDE.TXT");
}

}  // namespace

BENCHMARK(BM_ReadMemberLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInViewWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAndBringToTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyAllLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintColouredScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintPlainScreen)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (MemberFile().empty()) {
        std::fprintf(stderr, "set TARNWICK_MEMBER_FILE to a file made by make_member_file\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

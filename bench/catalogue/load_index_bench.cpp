#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/catalogue/large_index.h"
#include "core/catalogue/index_loader.h"
#include "core/catalogue/index_machine.h"
#include "core/catalogue/index_reader.h"
#include "core/catalogue/test_hooks.h"
#include "core/common/large_buffer.h"

namespace tarnwick {
namespace {

const std::string& Index(std::size_t filesLines, bool crLf) {
    static std::string cache[2][3];
    const int size = filesLines == 10000 ? 0 : filesLines == 100000 ? 1 : 2;
    std::string& index = cache[crLf][size];
    if (index.empty()) index = bench::MakeLargeIndex(filesLines, crLf);
    return index;
}

// Reserves `size` bytes in an empty string, advised for huge pages before they are touched, as
// the loader's own buffers are.
void ReserveLargeBuffer(std::string& buffer, std::size_t size) {
    buffer.reserve(size);
    AdviseHugePages(buffer.data(), size);
}

class CountingSink final : public IndexSink {
public:
    void NotesLine(std::string_view) override {}
    void SectionTitle(std::string_view) override {}
    void GroupTitle(std::string_view) override {}
    void FilesLine(std::string_view) override { ++files; }
    std::size_t files = 0;
};

// Reading lines alone: the floor under both passes.
void BM_ReadIndexLine(benchmark::State& state) {
    const std::string& index = Index(static_cast<std::size_t>(state.range(0)), state.range(1));
    std::array<char, LineBufferSize> buffer{};
    for (auto _ : state) {
        IndexStream stream(index);
        while (ReadIndexLine(buffer.data(), LineBufferSize, stream) >= 0) {
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * index.size()));
}

// Text mode applied in place: the one scan for Ctrl-Z, CR and NUL (and, in a CR LF
// index, closing up the lines).
void BM_ApplyTextMode(benchmark::State& state) {
    const std::string& index = Index(static_cast<std::size_t>(state.range(0)), state.range(1));
    std::string buffer;
    for (auto _ : state) {
        state.PauseTiming();
        buffer = index;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ApplyTextMode(buffer));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * index.size()));
}

// One pass of the reader, counting: what the loader's first pass costs. An LF index is read
// as the loader first reads it, unchecked; a CR LF index after text mode is applied.
void BM_ReadIndexOnePass(benchmark::State& state) {
    std::string index = Index(static_cast<std::size_t>(state.range(0)), state.range(1));
    const bool mayHoldNul = ApplyTextMode(index);
    std::array<char, LineBufferSize> buffer{};
    CountingSink sink;
    IndexRefusal refusal;
    for (auto _ : state) {
        IndexStream stream = state.range(1) == 0
                                 ? IndexStream::OverUncheckedBytes(index)
                                 : IndexStream::OverTextModeBytes(index, mayHoldNul);
        benchmark::DoNotOptimize(index_machine::RunReader(stream, buffer.data(), sink, refusal));
    }
    benchmark::DoNotOptimize(sink.files);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * index.size()));
}

// Both passes and nothing else: the buffer is handed over as LoadIndexFile hands over the file
// it has read (making the copy is not timed).
void BM_LoadIndexBuffer(benchmark::State& state) {
    const std::string& index = Index(static_cast<std::size_t>(state.range(0)), state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        std::string buffer;
        ReserveLargeBuffer(buffer, index.size());
        buffer.append(index);
        state.ResumeTiming();
        LoadResult result = LoadIndexBuffer(std::move(buffer));
        benchmark::DoNotOptimize(result.catalogue->Files.size());
        state.PauseTiming();
        result = LoadResult{};  // releasing the catalogue is not part of the passes
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * index.size()));
}

// Both passes over bytes in memory, with the lists and tables built.
void BM_LoadIndexBytes(benchmark::State& state) {
    const std::string& index = Index(static_cast<std::size_t>(state.range(0)), state.range(1));
    for (auto _ : state) {
        LoadResult result = LoadIndexBytes(index);
        benchmark::DoNotOptimize(result.catalogue->Files.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * index.size()));
}

// The whole load from a file in the page cache.
void BM_LoadIndexFile(benchmark::State& state) {
    const std::string path = "/tmp/tarnwick-bench-load-index.ndx";
    {
        const std::string& index = Index(static_cast<std::size_t>(state.range(0)), false);
        std::ofstream(path, std::ios::binary)
            .write(index.data(), static_cast<std::streamsize>(index.size()));
    }
    for (auto _ : state) {
        LoadResult result = LoadIndexFile(path);
        benchmark::DoNotOptimize(result.catalogue->Files.size());
    }
    std::remove(path.c_str());
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int crLf : {0, 1}) {
        for (int lines : {10000, 100000, 1000000}) b->Args({lines, crLf});
    }
    b->ArgNames({"files", "crlf"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadIndexLine)->Apply(Sizes);
BENCHMARK(BM_ApplyTextMode)->Apply(Sizes);
BENCHMARK(BM_ReadIndexOnePass)->Apply(Sizes);
BENCHMARK(BM_LoadIndexBuffer)->Apply(Sizes);
BENCHMARK(BM_LoadIndexBytes)->Apply(Sizes);
BENCHMARK(BM_LoadIndexFile)->Arg(1000000)->ArgName("files")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick

BENCHMARK_MAIN();

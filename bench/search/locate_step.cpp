// Times one Locate file press over a loaded index as the viewer meets it (the index is in
// memory already): locate_step INDEX TEXT [RUNS]. Prints "locate_ms <median>" and the stops.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/search/locate_step.h"
#include "core/search/search_pattern.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s INDEX TEXT [RUNS]\n", argv[0]);
        return 2;
    }
    const tarnwick::LoadResult loaded = tarnwick::LoadIndexFile(argv[1]);
    if (!loaded.loaded()) {
        std::fprintf(stderr, "%s\n", loaded.refusalText.c_str());
        return 2;
    }
    const tarnwick::Catalogue& catalogue = *loaded.catalogue;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    std::vector<double> times;
    std::size_t stops = 0;
    for (int run = 0; run < runs; ++run) {
        // A whole pass: press after press until nothing more is found (one press for no match).
        const auto pattern = tarnwick::SearchPattern::FromTypedText(argv[2], {});
        const auto start = std::chrono::steady_clock::now();
        std::int32_t LocateIndex = 0;
        stops = 0;
        while (tarnwick::LocateStep(catalogue.Files, catalogue.FirstFile, catalogue.FirstGroup,
                                    pattern, LocateIndex))
            ++stops;
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    std::printf("locate_ms %.2f\nstops %zu\n", times[static_cast<std::size_t>(runs / 2)], stops);
    return 0;
}

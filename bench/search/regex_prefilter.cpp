// The regex search with and without its literal prefilter, over the members of a generated
// collection held in memory: the pass's way of searching a member (SearchedFile::FindLine), on
// one thread, so that only the matcher differs. Prints, per pattern, the median of RUNS passes
// each way and the ratio with / without.
//   regex_prefilter DIR [RUNS] PATTERN...      (-i before a pattern folds case)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/test_hooks.h"
#include "core/search/regex_pattern.h"
#include "core/search/searched_file.h"

namespace {

// Works on a copy and needs at least one time, which the lower limit on runs guarantees.
double MedianMs(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIR RUNS [-i] PATTERN...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> members;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        // The comparison is exact, so the collection's own index and other files stay out.
        if (entry.path().extension() != ".C") continue;
        auto read = tarnwick::ReadWholeFile(entry.path().string());
        // A member that cannot be read is left out for both ways alike, so they still search the
        // same bytes.
        if (read.ok()) members.push_back(std::move(read).value());
    }
    const int runs = std::max(1, std::atoi(argv[2]));
    // Holds for the next pattern only: it is cleared after each one, so -i has to be repeated.
    bool fold = false;
    for (int a = 3; a < argc; ++a) {
        const std::string text = argv[a];
        if (text == "-i") {
            fold = true;
            continue;
        }
        double medians[2] = {0, 0};
        std::size_t matched[2] = {0, 0};
        // Slot 0 of both arrays belongs to the prefilter and slot 1 to the automaton alone.
        for (const bool prefilter : {true, false}) {
            tarnwick::RegexSource source;
            source.patterns = {text};
            source.options = {!fold, false};
            source.prefilter = prefilter;
            auto compiled = tarnwick::RegexPattern::Compile(source);
            if (!compiled.ok()) {
                std::fprintf(stderr, "%s\n", compiled.error().c_str());
                return 2;
            }
            if (prefilter && compiled.value()->prefilter().empty())
                std::printf("%s: no prefilter\n", text.c_str());
            const tarnwick::RegexPattern& pattern = *compiled.value();
            std::vector<double> times;
            // One object serves all members and runs of this way. Assign lies inside the timed
            // part, so its cost counts equally in both ways.
            tarnwick::SearchedFile file;
            for (int run = 0; run < runs; ++run) {
                std::size_t lines = 0;
                const auto start = std::chrono::steady_clock::now();
                for (const std::string& member : members) {
                    file.Assign(member);
                    for (std::size_t from = 0;;) {
                        const std::optional<std::size_t> line = file.FindLine(pattern, from);
                        if (!line) break;
                        ++lines;
                        // Goes on just past the line found, so a line counts once however many
                        // matches it holds: after a hit at 3 the search resumes at 4.
                        from = *line + 1;
                    }
                }
                times.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
                matched[prefilter ? 0 : 1] = lines;
            }
            medians[prefilter ? 0 : 1] = MedianMs(times);
        }
        // A ratio below 1 means the prefilter pays: 50 ms against 200 ms prints 0.25.
        std::printf("%s%s: prefilter %.1f ms, automaton alone %.1f ms, ratio %.2f (%zu lines)\n",
                    fold ? "-i " : "", text.c_str(), medians[0], medians[1],
                    medians[0] / medians[1], matched[0]);
        // Both ways must agree for the times to be comparable. The check compares the number of
        // lines, not which lines they were.
        if (matched[0] != matched[1]) {
            std::fprintf(stderr, "the two found different lines\n");
            return 1;
        }
        fold = false;
    }
    return 0;
}

/*
 * Builds a whole synthetic index as one string, appending line by line, so equal arguments give
 * equal bytes. The member number k alone drives the loop: it decides when headers come, which
 * marker a line gets and which name it carries, with no state kept between rounds.
 */
#include "bench/catalogue/large_index.h"

#include <cstdio>

namespace tarnwick::bench {

std::string MakeLargeIndex(std::size_t filesLines, bool crLf) {
    constexpr std::size_t FilesPerGroup = 20;
    constexpr std::size_t GroupsPerSection = 25;
    const std::string end = crLf ? "\r\n" : "\n";

    std::string out;
    out.reserve(filesLines * 64);
    auto line = [&](const std::string& text) { out += text + end; };

    line("| +++ Generated Code Collection +++");
    line("| ~~~ Benchmark Edition ~~~");
    line("| Generated for timing the loader.");
    line("|NOTES: Every Files line names a member that does not exist.");
    line("| The layout follows the usual one.");
    line("");

    static const char markers[] = {' ', '+', '-', '*'};
    char name[32];
    for (std::size_t k = 0; k < filesLines; ++k) {
        // 500 members make a section. As 500 is a multiple of 20, a section start is also a group
        // start: k = 500 writes Section 1, then Group 25, then its Files line.
        if (k % (FilesPerGroup * GroupsPerSection) == 0) {
            line("");
            line("***");  // a rule of 3 characters, so never a Files line itself
            line("*  Section " + std::to_string(k / (FilesPerGroup * GroupsPerSection)) +
                 ": generated sources ...");
            line("***");
            line("");
        }
        if (k % FilesPerGroup == 0) {
            line("=== Group " + std::to_string(k / FilesPerGroup) + " ===");
            line("===");
        }
        std::snprintf(name, sizeof name, "F%07zu.C", k);
        std::string text = std::string(1, markers[k % 4]) + " " + name + "   ";
        text += "Generated member number " + std::to_string(k) + " of the collection";
        line(text);
        if (k % 10 == 3) line("              (continued on a second line)");
    }
    return out;
}

}  // namespace tarnwick::bench

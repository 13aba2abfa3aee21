#pragma once

// A collection of member files drawn at random, for holding the search passes equal.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/catalogue/member_path.h"
#include "core/common/text_lines.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick_test {

inline void WriteMember(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string FilesLine(const std::string& name) {
    char line[64];
    std::snprintf(line, sizeof line, "  %-12s a member", name.c_str());
    return line;
}

// A collection of every kind of member a pass meets, drawn at random: ordinary text with
// matches, empty, NUL-first, NUL inside, large (past a small byte window), missing, a dangling
// link, a directory and a FIFO (both pass the readability test and cannot be read), and names
// that leave the directory.
struct RandomCollection {
    tarnwick_test::TempDir dir;
    tarnwick::TextLines files;
    tarnwick::IndexLocation index;

    explicit RandomCollection(std::uint32_t seed, std::size_t members) {
        std::mt19937 random(seed);
        auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        const char* const words[] = {"needle", "Needle", "needles", "xneedle", "hay",
                                     "stack",  "NEEDLE", "need",    "le",      "int x;"};
        const char* const ends[] = {"\n", "\r\n", "\r", "\n\r"};
        auto text = [&](std::size_t lines) {
            std::string bytes;
            for (std::size_t l = 0; l < lines; ++l) {
                for (std::size_t w = below(4); w > 0; --w) {
                    bytes += words[below(std::size(words))];
                    bytes += below(3) == 0 ? "_" : " ";
                }
                if (l + 1 < lines || below(2) == 0) bytes += ends[below(std::size(ends))];
            }
            return bytes;
        };
        for (std::size_t m = 0; m < members; ++m) {
            const std::string name = "M" + std::to_string(m) + ".C";
            const std::string path = dir.path() + "/" + name;
            std::string listed = name;
            switch (below(14)) {
                case 0:
                    WriteMember(path, "");
                    break;
                case 1:
                    WriteMember(path, std::string("\0", 1) + text(5));
                    break;
                case 2:
                    WriteMember(path, text(6) + std::string("\0", 1) + text(6));
                    break;
                case 3:
                    WriteMember(path, text(8000));
                    break;  // past the small byte window
                case 4:
                    break;  // missing
                case 5:
                    ::symlink((dir.path() + "/nowhere").c_str(), path.c_str());
                    break;
                case 6:
                    std::filesystem::create_directory(path);
                    break;
                case 7:
                    ::mkfifo(path.c_str(), 0600);
                    break;
                case 8:
                    listed = "../" + name;
                    break;
                default:
                    WriteMember(path, text(1 + below(40)));
                    break;
            }
            files.append(FilesLine(listed));
        }
        index.SetIndexPath(dir.path() + "/Pellicor.ndx");
    }

    // Members listed after the others that do not exist: a pass ends on them.
    void AppendMissing(std::size_t count) {
        for (std::size_t m = 0; m < count; ++m)
            files.append(FilesLine("GONE" + std::to_string(m) + ".C"));
    }
};

}  // namespace tarnwick_test

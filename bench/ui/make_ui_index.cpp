// Writes an index of N Files lines for the window benchmark: make_ui_index FILE [N]
// 20 Files lines to a group, 25 groups to a section, ruled header blocks, the usual columns.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [FILES_LINES]\n", argv[0]);
        return 2;
    }
    const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000000;
    std::string text =
        "| +++ Benchmark collection +++\n| ~~~ Generated ~~~\n|NOTES: Generated for timing.\n"
        "| Nothing here is a real member file.\n\n";
    const char markers[] = {' ', '+', '*', '-'};
    char line[128];
    for (long k = 0; k < count; ++k) {
        if (k % 500 == 0)
            text += "********************************\n*  Section " + std::to_string(k / 500) +
                    " of the generated collection\n***\n";
        if (k % 20 == 0) text += "=== Group " + std::to_string(k / 20) + " ===\n===\n";
        std::snprintf(line, sizeof line,
                      "%c F%07ld.C    Generated member %ld: a line of "
                      "description text\n",
                      markers[k % 4], k, k);
        text += line;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return out ? 0 : 1;
}

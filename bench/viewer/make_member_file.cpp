// Writes a large member file for the view-window benchmarks: source-like lines of 0 to 96
// characters (48 on average, some with tabs), CR LF line ends, the same bytes on every run.
//   make_member_file PATH [LINES]     (default 2,000,000 lines, about 100 MB)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_member_file PATH [LINES]\n");
        return 2;
    }
    const long lines = argc > 2 ? std::atol(argv[2]) : 2'000'000;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    static const char kWords[] =
        "int swap(a, b) { return lo + hi; } /* pivot */ while for if else ";
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    std::string line;
    for (long i = 0; i < lines; ++i) {
        const std::uint32_t length = (next() >> 8) % 97;
        line.assign(length, ' ');
        const std::uint32_t offset = (next() >> 8) % (sizeof kWords - 1);
        for (std::uint32_t c = 0; c < length; ++c)
            line[c] = kWords[(offset + c) % (sizeof kWords - 1)];
        if (length > 0 && (next() >> 8) % 4 == 0) line[0] = '\t';
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

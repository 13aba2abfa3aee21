// Writes a generated index: make_large_index FILE [FILES_LINES] [--crlf]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/catalogue/large_index.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [FILES_LINES] [--crlf]\n", argv[0]);
        return 2;
    }
    // Text that is not a number reads as 0, which gives the opening lines alone.
    const std::size_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
    // The flag counts only as the third argument, after a count.
    const bool crLf = argc > 3 && std::strcmp(argv[3], "--crlf") == 0;
    const std::string index = tarnwick::bench::MakeLargeIndex(count, crLf);
    // Binary mode keeps the chosen line ends unchanged on every platform.
    std::ofstream out(argv[1], std::ios::binary);
    out.write(index.data(), static_cast<std::streamsize>(index.size()));
    return out ? 0 : 1;
}

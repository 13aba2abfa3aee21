// Loads an index as the viewer does and prints its counts: load_index FILE
// (A whole process, so that it can be timed against `wc -l` on the same file.)
#include <cstdio>

#include "core/catalogue/index_loader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const tarnwick::LoadResult result = tarnwick::LoadIndexFile(argv[1]);
    if (!result.loaded()) {
        std::fprintf(stderr, "%s\n", result.refusalText.c_str());
        return 1;
    }
    const tarnwick::Catalogue& c = *result.catalogue;
    std::printf("%zu sections, %zu groups, %zu files\n", c.Sections.size(), c.Groups.size(),
                c.Files.size());
    return 0;
}

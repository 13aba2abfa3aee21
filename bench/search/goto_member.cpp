// Times Go to member's ranking as a keystroke meets it: goto_member [MEMBERS [RUNS]].
// Makes a Files list of MEMBERS (default 100,000) members with names and descriptions in the
// style of a real collection (a fixed seed, so every run ranks the same list), builds the table
// once as the popup does, then ranks each query of the set RUNS times (default 21) from scratch,
// keeping at most 300 rows. Prints one line per query (length, median, worst, matches) and the
// median and worst over all of them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/search/fuzzy_ranking.h"

namespace {

// The longest stem has 5 characters and the longest tail 3, so a joined name fits the 8 characters
// kept for it. A longer entry in either list would be cut there.
const char* const kStems[] = {
    "QSORT", "HEAP",  "MERGE", "SHELL", "RADIX", "COUNT", "BSRCH", "HASH", "TRIE",  "BLOOM",
    "LIST",  "DLIST", "RING",  "STACK", "QUEUE", "DEQUE", "TREE",  "BST",  "AVL",   "RBT",
    "CRC",   "ADLER", "MD",    "SHA",   "FNV",   "MURM",  "B64",   "HEX",  "UTF",   "URL",
    "STR",   "TOK",   "TRIM",  "SPLIT", "GLOB",  "KMP",   "REGEX", "LEV",  "SNDX",  "WORD",
    "INI",   "CSV",   "JSON",  "XML",   "LOG",   "CFG",   "OPT",   "ARG",  "ENV",   "DIR",
    "PATH",  "FILE",  "IO",    "NET",   "SOCK",  "HTTP",  "DNS",   "RAND", "PRIME", "GCD",
    "SQRT",  "POW",   "FFT",   "MAT",   "VEC",   "GEO",   "POLY",  "FIX",  "BIG",   "ROMAN",
    "DAY",   "WEEK",  "CAL",   "TIME",  "DATE",  "LZ",    "RLE",   "HUFF", "BWT",   "ZIP",
    "DFS",   "BFS",   "DIJK",  "TOPO",  "UNION", "FLOOD", "MEM",   "POOL", "ARENA", "LOCK",
};
// The empty tail leaves a stem standing alone, so both QSORT.C and QSORT3.C can occur.
const char* const kTails[] = {"",    "2",   "3",   "16",  "32",  "64",  "X",   "SRT", "TAB", "BUF",
                              "DEC", "ENC", "CMP", "CPY", "LEN", "CNT", "SET", "GET", "NEW", "FRE"};
// Repeats are weights: 3 of the 8 entries are .C, so about three members in eight get it.
const char* const kExtensions[] = {".C", ".C", ".C", ".CPP", ".H", ".ASM", ".PAS", ".BAS"};
// Every word must start with a lower-case letter, because MakeFiles capitalises the first word of
// a description by plain arithmetic on that letter.
const char* const kWords[] = {
    "sort",       "search",   "binary",     "linked",      "list",         "tree",
    "hash",       "table",    "string",     "buffer",      "ring",         "stack",
    "queue",      "priority", "heap",       "merge",       "quick",        "three-way",
    "insertion",  "stable",   "in-place",   "keys",        "values",       "bytes",
    "words",      "lines",    "characters", "stream",      "file",         "files",
    "directory",  "path",     "name",       "names",       "date",         "time",
    "day",        "week",     "year",       "leap",        "calendar",     "number",
    "numbers",    "integer",  "integers",   "prime",       "square",       "root",
    "power",      "modular",  "matrix",     "vector",      "point",        "points",
    "circle",     "polygon",  "area",       "distance",    "edit",         "match",
    "pattern",    "wildcard", "regular",    "expression",  "parser",       "reader",
    "writer",     "encoder",  "decoder",    "checksum",    "digest",       "random",
    "generator",  "seed",     "pool",       "arena",       "allocator",    "memory",
    "blocks",     "lock",     "thread",     "atomic",      "flag",         "socket",
    "server",     "client",   "request",    "reply",       "header",       "options",
    "command",    "line",     "settings",   "environment", "log",          "levels",
    "graph",      "edges",    "nodes",      "shortest",    "paths",        "spanning",
    "order",      "flood",    "fill",       "compression", "decompressor", "codes",
    "run-length", "window",   "sliding",    "fast",        "small",        "simple",
    "growable",   "fixed",    "size",       "without",     "with",         "for",
    "of",         "and",      "the",        "a",           "on",           "in",
    "to",         "from",     "by",         "one",         "two",          "pass",
    "kept",
};

// Taking the array by reference lets the compiler deduce N, so a list can grow without a count to
// keep in step.
template <class T, std::size_t N>
const char* Pick(std::mt19937& random, const T (&list)[N]) {
    // The distribution includes both of its bounds, hence N - 1 for the last valid index.
    return list[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// Every draw comes from one generator in sequence, so adding or removing a draw, or changing the
// length of a list, changes the members that follow. Figures taken before and after such a change
// are not for the same list.
tarnwick::TextLines MakeFiles(std::size_t members) {
    // The standard fixes the generator's numbers but not how a distribution maps them, so another
    // standard library may give a different list from the same seed.
    std::mt19937 random(20261226);
    tarnwick::TextLines files;
    static const char markers[] = {' ', '+', '-', '*'};
    for (std::size_t k = 0; k < members; ++k) {
        std::string name = std::string(Pick(random, kStems)) + Pick(random, kTails);
        name = name.substr(0, 8) + Pick(random, kExtensions);
        name = name.substr(0, 12);
        std::string line = std::string(1, markers[k % 4]) + " " + name;
        // Marker, blank and a name of at most 12 characters take up to 14 columns, so padding to
        // 14 starts every description in the same column. QSORT3.C makes a line of 10 characters
        // and gets 4 blanks.
        if (line.size() < 14) line.append(14 - line.size(), ' ');
        const int words = std::uniform_int_distribution<int>(4, 11)(random);
        for (int w = 0; w < words; ++w) {
            std::string word = Pick(random, kWords);
            // Moves the letter from the lower-case to the upper-case range: 's' - 'a' + 'A' is
            // 'S'.
            if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
            line += (w ? " " : "") + word;
        }
        files.append(line);
    }
    return files;
}

// Sorts its own copy, so the caller's order stays as it was. It needs at least one value. An odd
// count gives the true middle, index 10 of 21 runs; an even count gives the upper of the two
// middle values, index 18 of 36.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t members = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 21;
    const tarnwick::TextLines files = MakeFiles(members);

    // The steady clock never goes back, so a change of the system time during a run cannot distort
    // a measurement.
    auto start = std::chrono::steady_clock::now();
    const tarnwick::MemberTable table(files);
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("members %zu\ntable_ms %.2f\n", table.size(), buildMs);

    // What a user types: a name being typed letter by letter, short and long abbreviations,
    // words of descriptions, two-word queries, and texts that match almost all or nothing.
    const char* const queries[] = {
        "q",        "qs",        "qso",        "qsor",     "qsort",      "qsort3",
        "qsort3.",  "qsort3.c",  "e",          "s",        "es",         "ion",
        "tion",     "crc",       "crc32",      "hash",     "hashtab",    "heap",
        "b64",      "utf8",      "sort",       "quick",    "quicksort",  "quicksort3",
        "lst",      "tree",      "bst",        "priority", "prio queue", "link list",
        "sort arr", "date leap", "abcdefghij", "zzzz",     "compressio", "decompress",
    };
    std::vector<double> medians;
    double worst = 0;
    std::printf("%-12s %5s %9s %9s %8s\n", "query", "chars", "median_ms", "worst_ms", "matches");
    for (const char* query : queries) {
        std::vector<double> times;
        std::size_t matches = 0;
        for (int run = 0; run < runs; ++run) {
            start = std::chrono::steady_clock::now();
            // The ranking lives until the end of the round and the clock is read before that, so
            // releasing its rows is not timed.
            const tarnwick::Ranking ranking = tarnwick::RankMembers(table, query, 300);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            // Read after the clock has stopped. Each run ranks the same table with the same query,
            // so the last run's count serves for all of them.
            matches = ranking.matches;
        }
        const double queryWorst = *std::max_element(times.begin(), times.end());
        medians.push_back(Median(times));
        worst = std::max(worst, queryWorst);
        std::printf("%-12s %5zu %9.2f %9.2f %8zu\n", query, std::string(query).size(),
                    medians.back(), queryWorst, matches);
    }
    // This median is taken over the medians of the queries, so each query weighs the same, while
    // the worst is the slowest single run of any query.
    std::printf("median_ms %.2f\nworst_ms %.2f\n", Median(medians), worst);
    return 0;
}

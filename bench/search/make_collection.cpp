// Writes a generated collection for timing Find text: make_collection DIR [MEMBERS] [MEGABYTES]
// DIR/collection.ndx lists MEMBERS member files (default 20,000) of C-like text, about
// MEGABYTES in all (default 400), in sections of groups. Line ends are mixed: most members use
// LF, some CR LF, a few old Mac CR, and some change within the file. No member holds the word
// "zqxv", so a search for it matches nothing; every member holds "int" and "return".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A small fast generator: the same collection on every run.
class Random {
public:
    // The seed must not be 0: shifts and exclusive ors turn a zero state into zero again, and
    // every draw would then be 0.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Gives 0 to n - 1. n must be at least 1, as the remainder by 0 is undefined.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t state_;
};

// No name here and no fixed text in Line holds the letter q, which is what keeps "zqxv" out of
// every member. A new entry has to keep to that.
const std::vector<std::string> kNames = {
    "count",  "index", "buffer", "length", "node",   "left",   "right", "key",     "value", "table",
    "result", "next",  "prev",   "head",   "tail",   "size",   "limit", "offset",  "flags", "state",
    "Parse",  "Merge", "Split",  "Insert", "Remove", "Lookup", "Hash",  "Compare", "Swap",  "Copy"};

// About one name in three gets a second part and one in five a digit, so left, left_key and
// left_key7 can all come out.
std::string Name(Random& random) {
    std::string name = kNames[random.Below(kNames.size())];
    if (random.Below(3) == 0) name += "_" + kNames[random.Below(kNames.size())];
    if (random.Below(5) == 0) name += std::to_string(random.Below(10));
    return name;
}

// Picks one of ten line forms with equal chance. The result has no line end, because the caller
// chooses that. Only the "for" form ends in an opening brace and only the lone brace closes, and
// the caller follows the depth by these endings.
std::string Line(Random& random, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    switch (random.Below(10)) {
        case 0:
            return indent + "int " + Name(random) + " = " + std::to_string(random.Below(1000)) +
                   ";";
        case 1:
            return indent + "for (" + Name(random) + " = 0; " + Name(random) + " < " +
                   Name(random) + "; ++" + Name(random) + ") {";
        case 2:
            return indent + "if (" + Name(random) + " == " + Name(random) + "->" + Name(random) +
                   ")";
        case 3:
            return indent + "return " + Name(random) + "(" + Name(random) + ", " + Name(random) +
                   ");";
        case 4:
            return indent + "/* " + Name(random) + ": keep the " + Name(random) + " sorted */";
        case 5:
            return indent + Name(random) + "[" + Name(random) + "] = " + Name(random) + " + 1;";
        case 6:
            return indent + "}";
        case 7:
            return "";
        case 8:
            return indent + "static void " + Name(random) + "(char *" + Name(random) + ", size_t " +
                   Name(random) + ");";
        default:
            return indent + "printf(\"%d %s\\n\", " + Name(random) + ", " + Name(random) + ");";
    }
}

// Buffered bytes may reach the file only on closing, so a failed close counts as a failed write.
// The close comes first in the condition, so it happens even after a short write.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [MEMBERS] [MEGABYTES]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::size_t members = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20000;
    const std::size_t megabytes = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 400;
    // The defaults give 400 * 1000000 / 20000 = 20000 bytes a member. With no members the divisor
    // becomes 1.
    const std::size_t average = megabytes * 1000000 / (members > 0 ? members : 1);
    Random random(0x7a3c9e15u);

    std::string index =
        "| +++ Generated search collection +++\n| ~~~ Benchmark ~~~\n|NOTES: Generated.\n\n";
    for (std::size_t m = 0; m < members; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "M%07zu.C", m);
        if (m % 500 == 0) index += "***\n*  Section " + std::to_string(m / 500) + "\n***\n";
        if (m % 20 == 0) index += "=== Group " + std::to_string(m / 20) + " ===\n===\n";
        char line[64];
        std::snprintf(line, sizeof line, "  %-12s Generated member %zu\n", name, m);
        index += line;

        // Repeats are weights: of seven draws, four give LF, two CR LF and one CR on average.
        const char* const ends[] = {"\n", "\n", "\n", "\n", "\r\n", "\r\n", "\r"};
        std::string end = ends[random.Below(7)];
        // Spreads the sizes evenly from half the average to one and a half times it: 10000 to
        // 30000 for an average of 20000. The + 1 also keeps the bound above 0 when the average is
        // 0.
        const std::size_t target = average / 2 + random.Below(average + 1);
        std::string text = "/* " + std::string(name) + " - generated */\n";
        int depth = 0;
        while (text.size() < target) {
            const std::string next = Line(random, depth);
            // Depth stays between 0 and 4, so the indent never passes 16 blanks, and braces need
            // not balance.
            if (next.ends_with("{")) depth = depth < 4 ? depth + 1 : depth;
            if (next.ends_with("}") && depth > 0) --depth;
            text += next;
            if (random.Below(200) == 0) end = ends[random.Below(7)];  // mixed within a file
            text += end;
        }
        if (!WriteFile(dir + "/" + name, text)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name);
            return 1;
        }
    }
    // Written last, so a member that cannot be written ends the program before the index is.
    if (!WriteFile(dir + "/collection.ndx", index)) {
        std::fprintf(stderr, "cannot write %s/collection.ndx\n", dir.c_str());
        return 1;
    }
    return 0;
}

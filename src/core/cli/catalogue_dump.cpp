/*
 * Prints a catalogue's four line lists and two number tables through a callback that can stop the
 * output. WriteCatalogueDump passes one scratch string through WriteList and WriteTable in turn,
 * and the first false from the callback ends the whole chain. FormatCatalogueDump runs the same
 * path with a callback that gathers the text.
 */
#include "core/cli/catalogue_dump.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick {
namespace {

constexpr std::size_t LabelWidth = 11;

using LineWriter = std::function<bool(std::string_view line)>;

bool WriteList(std::string_view label, const TextLines& lines, std::string& line,
               const LineWriter& write) {
    if (lines.empty()) {
        line.assign(label);
        line.push_back('\n');
        return write(line);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            line.assign(label);
            // The subtraction is unsigned, so a label may have at most 11 characters. "Notes:" has
            // 6 and gets 5 blanks.
            line.append(LabelWidth - label.size(), ' ');
        } else {
            line.assign(LabelWidth, ' ');
        }
        line.push_back('[');
        line.append(std::to_string(i));
        line.append("] ");
        line.append(lines[i]);
        line.push_back('\n');
        if (!write(line)) return false;
    }
    return true;
}

// A table is one line, about 12 bytes an entry: it is written in pieces of a few KiB.
bool WriteTable(std::string_view label, const std::vector<std::int32_t>& table, std::string& line,
                const LineWriter& write) {
    line.assign(label);
    for (std::int32_t value : table) {
        line.push_back(' ');
        line.append(std::to_string(value));
        // Tested after a whole entry is added, so a number is never split between two pieces. The
        // LF comes only with the last piece.
        if (line.size() >= 4096) {
            if (!write(line)) return false;
            line.clear();
        }
    }
    line.push_back('\n');
    return write(line);
}

}  // namespace

bool WriteCatalogueDump(const Catalogue& catalogue, const LineWriter& write) {
    std::string line;  // one output line, its memory kept from line to line
    return WriteList("Notes:", catalogue.Notes, line, write) &&
           WriteList("Sections:", catalogue.Sections, line, write) &&
           WriteList("Groups:", catalogue.Groups, line, write) &&
           WriteList("Files:", catalogue.Files, line, write) &&
           WriteTable("FirstGroup:", catalogue.FirstGroup, line, write) &&
           WriteTable("FirstFile:", catalogue.FirstFile, line, write);
}

std::string FormatCatalogueDump(const Catalogue& catalogue) {
    std::string out;
    // This callback never returns false, so the result carries no news and is dropped.
    WriteCatalogueDump(catalogue, [&out](std::string_view line) {
        out.append(line);
        return true;
    });
    return out;
}

}  // namespace tarnwick

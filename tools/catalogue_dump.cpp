/*
 * Builds the whole dump in one string: FormatCatalogueDump reserves room, then passes that string
 * to AppendList for four lists and to AppendTable for two tables, so the call order is the output
 * order.
 */
#include "tools/catalogue_dump.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnwick {
namespace {

// As wide as "FirstGroup:". A list label must not be longer, because AppendList subtracts its size
// from this unsigned value: "Notes:" leaves 11 - 6 = 5 blanks.
constexpr std::size_t LabelWidth = 11;

void AppendList(std::string& out, std::string_view label, const TextLines& lines) {
    if (lines.empty()) {
        // No padding here, so the line has no trailing blanks.
        out.append(label);
        out.push_back('\n');
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            out.append(label);
            out.append(LabelWidth - label.size(), ' ');
        } else {
            out.append(LabelWidth, ' ');
        }
        out.push_back('[');
        out.append(std::to_string(i));
        out.append("] ");
        out.append(lines[i]);
        out.push_back('\n');
    }
}

void AppendTable(std::string& out, std::string_view label, const std::vector<std::int32_t>& table) {
    out.append(label);
    for (std::int32_t value : table) {
        out.push_back(' ');
        out.append(std::to_string(value));
    }
    out.push_back('\n');
}

}  // namespace

std::string FormatCatalogueDump(const Catalogue& catalogue) {
    std::string out;
    // Label column, "[i] " and LF: about 20 bytes a line besides the line itself.
    const std::size_t lineCount = catalogue.Notes.size() + catalogue.Sections.size() +
                                  catalogue.Groups.size() + catalogue.Files.size();
    // 12 bytes hold a blank and the longest entry, "-2147483648"; 64 covers the six labels with
    // their LFs, 55 bytes. A low estimate would only cost a reallocation.
    out.reserve(catalogue.Notes.bufferSize() + catalogue.Sections.bufferSize() +
                catalogue.Groups.bufferSize() + catalogue.Files.bufferSize() + 20 * lineCount +
                12 * (catalogue.FirstGroup.size() + catalogue.FirstFile.size()) + 64);
    AppendList(out, "Notes:", catalogue.Notes);
    AppendList(out, "Sections:", catalogue.Sections);
    AppendList(out, "Groups:", catalogue.Groups);
    AppendList(out, "Files:", catalogue.Files);
    AppendTable(out, "FirstGroup:", catalogue.FirstGroup);
    AppendTable(out, "FirstFile:", catalogue.FirstFile);
    return out;
}

}  // namespace tarnwick

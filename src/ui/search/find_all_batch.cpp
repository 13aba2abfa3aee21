/*
 * Gathers matching lines as byte ranges into one shared `text`, so that members and matches carry
 * offsets instead of strings. beginMember has to come before any line is added, since addExcerpt
 * counts its row on the last member. append joins two batches by moving the second one's offsets
 * past the end of the first one's text and marks.
 */
#include "ui/search/find_all_batch.h"

#include "core/search/byte_search.h"

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

void FindAllBatch::beginMember(std::int64_t file, std::string_view name, std::string_view filesLine,
                               bool continues) {
    Member m;
    m.file = file;
    m.continues = continues;
    // The offset is the text's size before the name is appended; the Files line's is taken after
    // that, so the two lie one behind the other.
    m.name = static_cast<std::uint32_t>(text.size());
    m.nameLength = static_cast<std::uint32_t>(name.size());
    text.append(name);
    m.filesLine = static_cast<std::uint32_t>(text.size());
    m.filesLineLength = static_cast<std::uint32_t>(filesLine.size());
    text.append(filesLine);
    members.push_back(m);
}

std::size_t FindAllBatch::addExcerpt(std::int64_t line, std::string_view lineText,
                                     std::size_t first) {
    std::size_t from = 0;
    std::size_t to = lineText.size();
    if (to > kKeptBytes) {
        // A 5000-byte line whose first occurrence is at 2000 keeps 1744 to 2768. With the
        // occurrence at 4900, the next line pulls 4644 back to 3976, so that the excerpt still has
        // its full length.
        from = first > kKeptBefore ? first - kKeptBefore : 0;
        from = std::min(from, to - kKeptBytes);
        to = from + kKeptBytes;
        // Whole characters only, as far as the line is UTF-8.
        while (from > 0 && IsContinuation(static_cast<unsigned char>(lineText[from]))) --from;
        while (to < lineText.size() && IsContinuation(static_cast<unsigned char>(lineText[to])))
            --to;
    }
    Match m;
    m.line = line;
    m.offset = static_cast<std::uint32_t>(text.size());
    m.length = static_cast<std::uint32_t>(to - from);
    m.firstMark = static_cast<std::uint32_t>(marks.size());
    m.cutBefore = from > 0;
    m.cutAfter = to < lineText.size();
    m.utf8Known = m.cutBefore || m.cutAfter;
    // Judged on the whole line: the excerpt alone could be valid UTF-8 where the rest is not.
    if (m.utf8Known) m.utf8 = tarnwick::search_detail::IsValidUtf8(lineText);
    text.append(lineText.substr(from, to - from));
    matches.push_back(m);
    // The model takes exactly this many matches for the member, so the count and `matches` must
    // grow together.
    ++members.back().rows;
    return from;
}

void FindAllBatch::append(FindAllBatch&& more) {
    if (members.empty()) {
        *this = std::move(more);
        return;
    }
    const auto textBase = static_cast<std::uint32_t>(text.size());
    const auto markBase = static_cast<std::uint32_t>(marks.size());
    text += more.text;
    for (Match& m : more.matches) {
        m.offset += textBase;
        m.firstMark += markBase;
    }
    matches.insert(matches.end(), more.matches.begin(), more.matches.end());
    marks.insert(marks.end(), more.marks.begin(), more.marks.end());
    auto member = more.members.begin();
    // The continued member keeps its own name and Files line; the counts alone are added up.
    if (member != more.members.end() && member->continues) {
        Member& last = members.back();
        last.occurrences += member->occurrences;
        last.lines += member->lines;
        last.rows += member->rows;
        ++member;
    }
    for (; member != more.members.end(); ++member) {
        Member m = *member;
        m.name += textBase;
        m.filesLine += textBase;
        members.push_back(m);
    }
}

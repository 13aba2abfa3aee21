/*
 * Holds the searched text in one or two byte forms and answers for single lines and for whole
 * texts. The factories fix the forms once; afterwards each line's validity as UTF-8 picks the form
 * it is compared with. The whole-text calls don't look at lines: NextCandidate tries both forms
 * and ignores whole word, so a caller confirms each position with Matches on its line.
 */
#include "core/search/search_pattern.h"

#include <algorithm>

#include "core/common/char_class.h"
#include "core/common/windows_1252.h"
#include "core/search/byte_search.h"
#include "core/search/find_in_line.h"
#include "core/search/pattern_text.h"

namespace tarnwick {
namespace {

// The Windows-1252 bytes of valid UTF-8 text, or none when a character has no byte there.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = s[i];
        // The lead byte gives the number of continuation bytes and the mask for its own bits: C3
        // A9 has one, so (0xC3 & 0x1F) << 6 | 0x29 = 0xE9. Continuation bytes are read without a
        // bounds check, so the input must be valid UTF-8.
        std::size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        if (extra > 0) c &= 0x3Fu >> extra;
        for (std::size_t k = 1; k <= extra; ++k) c = (c << 6) | (s[i + k] & 0x3Fu);
        i += extra + 1;
        const int byte = UnicodeToWindows1252(c);
        if (byte < 0) return std::nullopt;
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

bool Occurs(std::string_view line, std::string_view bytes, const SearchOptions& options) {
    if (bytes.empty()) return FindInLine(line, bytes, options.matchCase, options.wholeWord) != -1;
    return search_detail::OccursInLine(line, bytes, options.matchCase, options.wholeWord);
}

}  // namespace

SearchPattern SearchPattern::FromTypedText(std::string_view utf8Text, SearchOptions options) {
    SearchPattern pattern = FromBytes(utf8Text, options);
    // This check also guards the conversion below, which relies on valid UTF-8.
    if (IsAscii(pattern.primary_) || !search_detail::IsValidUtf8(pattern.primary_)) return pattern;
    pattern.byEncoding_ = true;
    pattern.windows1252_ = Utf8ToWindows1252(pattern.primary_);
    return pattern;
}

SearchPattern SearchPattern::FromBytes(std::string_view bytes, SearchOptions options) {
    SearchPattern pattern;
    pattern.options_ = options;
    pattern.primary_ = std::string(UpToNul(bytes));
    return pattern;
}

bool SearchPattern::Matches(std::string_view line) const {
    if (!byEncoding_) return Occurs(line, primary_, options_);
    if (search_detail::IsValidUtf8(line)) return Occurs(line, primary_, options_);
    return windows1252_ && Occurs(line, *windows1252_, options_);
}

std::optional<std::string_view> SearchPattern::BytesFor(std::string_view line) const {
    if (!byEncoding_ || search_detail::IsValidUtf8(line)) return std::string_view(primary_);
    if (!windows1252_) return std::nullopt;
    return std::string_view(*windows1252_);
}

void SearchPattern::AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                                      std::size_t most, std::vector<Occurrence>& found) const {
    const std::optional<std::string_view> bytes = BytesFor(line);
    if (!bytes || bytes->empty()) return;
    line = UpToNul(line);
    const std::size_t n = line.size();
    const std::size_t length = bytes->size();
    to = std::min(to, n);
    if (from >= to || length > n) return;
    // Only occurrences that start before `to` are wanted: the search need not look further.
    const std::string_view searched = line.substr(0, std::min(n, to - 1 + length));
    // Stepping by one byte keeps overlaps: "aa" in "aaa" is found at 0 and 1. A hit rejected for
    // whole word doesn't use up `most`.
    for (std::size_t p = search_detail::FindBytes(searched, from, *bytes, options_.matchCase);
         p < to && most > 0;
         p = search_detail::FindBytes(searched, p + 1, *bytes, options_.matchCase)) {
        if (p + length > n) break;
        if (options_.wholeWord) {
            // The neighbours come from `line`, since `searched` may end right behind the
            // occurrence.
            if (p > 0 && IsAlnumByte(static_cast<unsigned char>(line[p - 1]))) continue;
            if (p + length < n && IsAlnumByte(static_cast<unsigned char>(line[p + length])))
                continue;
        }
        found.push_back({p, length});
        --most;
    }
}

bool SearchPattern::CountsInBulk() const {
    // A block of many lines is compared with primary_ alone, so a second form or a line end in the
    // text rules bulk counting out.
    return !primary_.empty() && !options_.wholeWord && !byEncoding_ &&
           primary_.find_first_of("\r\n") == std::string::npos;
}

std::size_t SearchPattern::CountMatchingLines(std::string_view text) const {
    return search_detail::CountLinesHolding(text, primary_, options_.matchCase);
}

std::size_t SearchPattern::LongestCandidate() const {
    // SearchedFile::FindLine subtracts 1 from this to reach past a cut block, so the empty text
    // must not give 0.
    return std::max<std::size_t>({1, primary_.size(), windows1252_ ? windows1252_->size() : 0});
}

std::size_t SearchPattern::NextCandidate(std::string_view text, std::size_t from) const {
    if (from >= text.size()) return text.size();
    if (primary_.empty()) return from;
    std::size_t found = search_detail::FindBytes(text, from, primary_, options_.matchCase);
    if (byEncoding_ && windows1252_) {
        // An occurrence of the other form that starts before `found` ends before this.
        const std::size_t before = std::min(text.size(), found + windows1252_->size());
        // The smaller position wins, so neither form's first occurrence is skipped.
        found = std::min(found, search_detail::FindBytes(text.substr(0, before), from,
                                                         *windows1252_, options_.matchCase));
    }
    return found;
}

}  // namespace tarnwick

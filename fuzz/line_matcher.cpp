// The fast line matching against the plain scan: SearchPattern::Matches, the whole-text byte
// search and the candidate positions must agree with FindInLine on every pattern and line.

#include <string>

#include "core/search/byte_search.h"
#include "core/search/find_in_line.h"
#include "core/search/search_pattern.h"
#include "fuzz/fuzz_support.h"

namespace {

char Folded(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first p >= from where needle's bytes stand, compared plainly; text.size() when none.
std::size_t PlainFindBytes(std::string_view text, std::size_t from, std::string_view needle,
                           bool matchCase) {
    for (std::size_t p = from; p + needle.size() <= text.size(); ++p) {
        std::size_t i = 0;
        while (i < needle.size() &&
               (matchCase ? text[p + i] == needle[i] : Folded(text[p + i]) == Folded(needle[i])))
            ++i;
        if (i == needle.size()) return p;
    }
    return text.size();
}

bool Ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnwick_fuzz::InputReader reader(tarnwick_fuzz::Bytes(data, size));
    const std::uint8_t choice = reader.Byte();
    const tarnwick::SearchOptions options{(choice & 1) != 0, (choice & 2) != 0};
    const std::string_view typed = reader.Piece(48);
    const std::string_view line = reader.Rest();
    const std::string_view needle = typed.substr(0, typed.find('\0'));

    const int plain = tarnwick::FindInLine(line, typed, options.matchCase, options.wholeWord);
    const tarnwick::SearchPattern pattern = tarnwick::SearchPattern::FromBytes(typed, options);
    FUZZ_CHECK(pattern.bytes() == needle);
    FUZZ_CHECK(pattern.Matches(line) == (plain != -1));
    // An accepted occurrence starts at a candidate, and no candidate lies before the first.
    if (plain != -1) {
        const auto at = static_cast<std::size_t>(plain);
        FUZZ_CHECK(pattern.NextCandidate(line, 0) <= at);
        FUZZ_CHECK(pattern.NextCandidate(line, at) == at);
    }
    // The viewer's typed text is the same bytes for every line when it is ASCII.
    if (Ascii(typed)) {
        const tarnwick::SearchPattern fromTyped =
            tarnwick::SearchPattern::FromTypedText(typed, options);
        FUZZ_CHECK(fromTyped.Matches(line) == (plain != -1));
    }

    if (!needle.empty()) {
        namespace detail = tarnwick::search_detail;
        FUZZ_CHECK(detail::OccursInLine(line, needle, options.matchCase, options.wholeWord) ==
                   (plain != -1));
        const std::size_t from = line.empty() ? 0 : choice % (line.size() + 1);
        FUZZ_CHECK(detail::FindBytes(line, from, needle, options.matchCase) ==
                   PlainFindBytes(line, from, needle, options.matchCase));
    }
    return 0;
}

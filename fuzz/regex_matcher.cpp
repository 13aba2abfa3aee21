// The regex search on random patterns over random lines: compiling never fails but by a
// message, occurrences lie inside their line in order, the pass's way of finding lines
// (candidates, then Matches) finds what a plain loop over the lines finds, the prefilter
// changes nothing, and fixed texts match what the fixed search matches. Patterns run up to
// 64 KB and texts up to 1 MB, so that deep nesting and long patterns over long lines are
// reached; scripts/fuzz.sh gives the target inputs that long and flags one that runs slowly.

#include <algorithm>
#include <string>
#include <vector>

#include "core/search/byte_search.h"
#include "core/search/regex_pattern.h"
#include "core/search/search_pattern.h"
#include "core/search/searched_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = tarnwick_fuzz::Bytes(data, size);
    if (input.size() < 3) return 0;
    const auto choice = static_cast<std::uint8_t>(input[0]);
    // Two bytes of length: a pattern of up to 64 KB.
    const std::size_t length =
        (static_cast<std::size_t>(static_cast<std::uint8_t>(input[1])) << 8) |
        static_cast<std::uint8_t>(input[2]);
    input.remove_prefix(3);
    const std::string pattern(input.substr(0, length));
    input.remove_prefix(pattern.size());
    const std::string_view text = input.substr(0, std::size_t{1} << 20);

    tarnwick::RegexSource source;
    // With this choice, fixed texts are several, one a line of the pattern.
    if ((choice & 24) == 24) {
        for (std::size_t start = 0; start <= pattern.size();) {
            const std::size_t end = std::min(pattern.find('\n', start), pattern.size());
            source.patterns.push_back(pattern.substr(start, end - start));
            start = end + 1;
        }
    } else {
        source.patterns = {pattern};
    }
    source.options = {(choice & 1) != 0, (choice & 2) != 0};
    source.typed = (choice & 4) == 0;
    source.literal = (choice & 8) != 0;
    const auto compiled = tarnwick::RegexPattern::Compile(source);
    if (!compiled.ok()) {
        FUZZ_CHECK(!source.literal);  // fixed text always compiles
        FUZZ_CHECK(!compiled.error().empty());
        return 0;
    }
    const tarnwick::RegexPattern& regex = *compiled.value();
    source.prefilter = false;
    const auto unfiltered = tarnwick::RegexPattern::Compile(source);
    FUZZ_CHECK(unfiltered.ok());

    const std::vector<std::string_view> lines = tarnwick_fuzz::PlainMemberLines(text);
    std::vector<std::size_t> expected;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const bool matches = regex.Matches(line);
        FUZZ_CHECK(unfiltered.value()->Matches(line) == matches);
        if (matches) expected.push_back(n);
        std::size_t end = 0;
        for (const auto& found : regex.OccurrencesIn(line, 0, line.size())) {
            FUZZ_CHECK(matches);
            FUZZ_CHECK(found.length > 0 && found.start >= end);
            FUZZ_CHECK(found.start + found.length <= line.size());
            end = found.start + found.length;
        }
        if (source.literal && line.find('\0') == std::string_view::npos) {
            // Typed texts are each matched in the line's form when all of them are UTF-8.
            bool allUtf8 = source.typed;
            for (const std::string& text : source.patterns)
                allUtf8 = allUtf8 && tarnwick::search_detail::IsValidUtf8(
                                         std::string_view(text).substr(0, text.find('\0')));
            bool any = false;
            for (const std::string& text : source.patterns) {
                const tarnwick::SearchPattern fixed =
                    allUtf8 ? tarnwick::SearchPattern::FromTypedText(text, source.options)
                            : tarnwick::SearchPattern::FromBytes(text, source.options);
                any = any || fixed.Matches(line);
            }
            FUZZ_CHECK(any == matches);
        }
    }

    for (const auto& candidate : {compiled.value(), unfiltered.value()}) {
        const tarnwick::RegexPattern& searched = *candidate;
        tarnwick::SearchedFile file;
        file.Assign(text);
        std::vector<std::size_t> found;
        for (std::size_t from = 0;;) {
            const std::optional<std::size_t> line = file.FindLine(searched, from);
            if (!line) break;
            found.push_back(*line);
            from = *line + 1;
        }
        FUZZ_CHECK(found == expected);
    }
    return 0;
}

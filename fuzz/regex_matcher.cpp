// The regex search on random patterns over random lines: compiling never fails but by a
// message, occurrences lie inside their line in order, the pass's way of finding lines
// (candidates, then Matches) finds what a plain loop over the lines finds, the prefilter
// changes nothing, and fixed text on the regex engine matches what the fixed search matches.

#include <string>
#include <vector>

#include "core/search/regex_pattern.h"
#include "core/search/search_pattern.h"
#include "core/search/searched_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnwick_fuzz::InputReader reader(tarnwick_fuzz::Bytes(data, size));
    const std::uint8_t choice = reader.Byte();
    const std::string pattern(reader.Piece(64));
    const std::string_view text = reader.Rest().substr(0, 4096);

    tarnwick::RegexSource source;
    source.patterns = {pattern};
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
            const tarnwick::SearchPattern fixed =
                source.typed ? tarnwick::SearchPattern::FromTypedText(pattern, source.options)
                             : tarnwick::SearchPattern::FromBytes(pattern, source.options);
            FUZZ_CHECK(fixed.Matches(line) == matches);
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

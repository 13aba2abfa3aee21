// The searches find matches over whole buffers, many bytes at a time; these tests hold them to
// the plain rule: split the text into lines, then FindInLine on each line, position by position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/common/text_lines.h"
#include "core/search/find_in_line.h"
#include "core/search/find_step.h"
#include "core/search/locate_step.h"
#include "core/search/search_pattern.h"
#include "core/viewer/member_lines.h"
#include "tests/core/support/line_vector.h"

namespace {

using tarnwick::FindInLine;
using tarnwick::SearchedFile;
using tarnwick::SearchOptions;
using tarnwick::SearchPattern;

// The plain split by the member-line rule, line by line, as a view window gets it.
std::vector<std::string> SplitPlainly(const std::string& bytes) {
    return tarnwick_test::LineVector(tarnwick::SplitMemberLines(bytes, 1));
}

struct Found {
    std::size_t line;
    std::string text;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.line << ":" << testing::PrintToString(f.text);
}

std::vector<Found> ReferenceMatches(const std::string& bytes, const std::string& pattern,
                                    SearchOptions options) {
    std::vector<Found> found;
    const std::vector<std::string> lines = SplitPlainly(bytes);
    for (std::size_t n = 0; n < lines.size(); ++n)
        if (FindInLine(lines[n], pattern, options.matchCase, options.wholeWord) != -1)
            found.push_back({n, lines[n]});
    return found;
}

// Every match of a whole pass, the way Find text asks for them: from the line after the last.
std::vector<Found> FindLineMatches(SearchedFile& file, const SearchPattern& pattern) {
    std::vector<Found> found;
    std::size_t from = 0;
    while (const std::optional<std::size_t> line = file.FindLine(pattern, from)) {
        found.push_back({*line, std::string(file.Line(*line))});
        from = *line + 1;
    }
    return found;
}

class RandomText {
public:
    explicit RandomText(std::uint32_t seed) : random_(seed) {}

    std::string Bytes(const std::string& alphabet, std::size_t maxLength) {
        std::string out(Below(maxLength + 1), ' ');
        for (char& c : out) c = alphabet[Below(alphabet.size())];
        return out;
    }
    std::size_t Below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

private:
    std::mt19937 random_;
};

// Small alphabets, so that matches, near misses and overlaps are frequent. Letters of both
// cases, a digit and the underscore for whole word, line ends of all three kinds, NUL, and
// bytes above 127 that look like cases of each other (0xE9, 0xC9) but are not.
// '@' and '`' differ from 'A' and 'a' only by the case bit, and are no letters.
const std::string kTextAlphabet = std::string("aAbB0_ @`\r\n\r\n\xE9\xC9") + '\0';
const std::string kPatternAlphabet = "aAbB0_ @`\xE9\xC9";

TEST(SearchEquivalence, wholeBufferSearchFindsExactlyTheLinesOfThePlainScan) {
    RandomText random(20261222);
    SearchedFile file;
    for (int round = 0; round < 40000; ++round) {
        // Mostly short texts, some long enough for many 32-byte steps.
        const std::size_t maxLength = round % 10 == 0 ? 400 : 60;
        std::string bytes = random.Bytes(kTextAlphabet, maxLength);
        if (round % 7 == 0) bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
        const std::string pattern = random.Bytes(kPatternAlphabet, 4);
        const SearchOptions options{round % 2 == 0, round % 4 < 2};
        file.Assign(bytes);
        ASSERT_EQ(FindLineMatches(file, SearchPattern::FromBytes(pattern, options)),
                  ReferenceMatches(bytes, pattern, options))
            << "text " << testing::PrintToString(bytes) << " pattern "
            << testing::PrintToString(pattern) << " matchCase " << options.matchCase
            << " wholeWord " << options.wholeWord;
    }
}

TEST(SearchEquivalence, lineMatchAgreesWithThePlainScan) {
    RandomText random(7);
    const std::string lineAlphabet = std::string("aAbB0_ .\r\xE9\xC9") + '\0';
    for (int round = 0; round < 100000; ++round) {
        const std::string line = random.Bytes(lineAlphabet, round % 10 == 0 ? 200 : 40);
        const std::string pattern = random.Bytes(kPatternAlphabet, 5);
        const SearchOptions options{round % 2 == 0, round % 4 < 2};
        ASSERT_EQ(SearchPattern::FromBytes(pattern, options).Matches(line),
                  FindInLine(line, pattern, options.matchCase, options.wholeWord) != -1)
            << "line " << testing::PrintToString(line) << " pattern "
            << testing::PrintToString(pattern) << " matchCase " << options.matchCase
            << " wholeWord " << options.wholeWord;
    }
}

// Typed text with a character outside ASCII is looked for in two forms; the whole-buffer
// search must still report exactly the lines that the line rule accepts.
TEST(SearchEquivalence, typedTextOverWholeBuffersAgreesWithTheLineRule) {
    RandomText random(99);
    const std::string alphabet = "ab\xC3\xA9\xE9\r\n ";
    const std::vector<std::string> texts = {"\xC3\xA9", "a\xC3\xA9",
                                            "\xC3\xA9"
                                            "b",
                                            "\xE2\x82\xAC",
                                            "\xE2\x82\xAC"
                                            "a"};  // é, €
    SearchedFile file;
    for (int round = 0; round < 20000; ++round) {
        const std::string bytes = random.Bytes(alphabet, round % 10 == 0 ? 300 : 50);
        const SearchOptions options{round % 2 == 0, round % 4 < 2};
        const SearchPattern pattern =
            SearchPattern::FromTypedText(texts[random.Below(texts.size())], options);
        std::vector<Found> expected;
        const std::vector<std::string> lines = SplitPlainly(bytes);
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (pattern.Matches(lines[n])) expected.push_back({n, lines[n]});
        file.Assign(bytes);
        ASSERT_EQ(FindLineMatches(file, pattern), expected)
            << "text " << testing::PrintToString(bytes);
    }
}

TEST(SearchEquivalence, locateStopsAtExactlyTheLinesOfThePlainScan) {
    RandomText random(3);
    const std::string lineAlphabet = std::string("aAbB0_ .\xE9") + '\0';
    for (int round = 0; round < 5000; ++round) {
        tarnwick::TextLines files;
        std::vector<std::string> lines(random.Below(12));
        for (std::string& line : lines) {
            line = random.Bytes(lineAlphabet, 30);
            files.append(line);
        }
        const std::string text = random.Bytes(kPatternAlphabet, 3);
        const SearchOptions options{round % 2 == 0, round % 4 < 2};
        const SearchPattern pattern = SearchPattern::FromBytes(text, options);
        std::vector<std::int32_t> expected, stops;
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (FindInLine(lines[n], text, options.matchCase, options.wholeWord) != -1)
                expected.push_back(static_cast<std::int32_t>(n));
        const std::vector<std::int32_t> oneGroup{0}, oneSection{0};
        std::int32_t LocateIndex = 0;
        while (const auto hit =
                   tarnwick::LocateStep(files, oneGroup, oneSection, pattern, LocateIndex)) {
            stops.push_back(hit->file);
            ASSERT_EQ(LocateIndex, hit->file + 1);
        }
        ASSERT_EQ(LocateIndex, static_cast<std::int32_t>(lines.size()));
        ASSERT_EQ(stops, expected);
    }
}

// The same over a loaded index, whose Files lines lie in one buffer with line ends, group
// titles and other lines between them: bytes that belong to no Files line.
TEST(SearchEquivalence, locateOverALoadedIndexStopsAtExactlyTheLinesOfThePlainScan) {
    RandomText random(11);
    const std::string lineAlphabet = std::string("aAbB0_ .\xE9") + '\0';
    for (int round = 0; round < 3000; ++round) {
        std::string index =
            "| +++ Random +++\n| ~~~ 1 ~~~\n|NOTES: a ab AB\n\n***\n*  ab\n***\n=== a ===\n===\n";
        const std::size_t lines = random.Below(40);
        for (std::size_t n = 0; n < lines; ++n) {
            if (n % 7 == 6) index += "=== a b ab ===\n===\n";
            index += "  N" + random.Bytes(lineAlphabet, 30) + (n % 3 == 0 ? "\r\n" : "\n");
        }
        const tarnwick::LoadResult loaded = tarnwick::LoadIndexBytes(index);
        ASSERT_TRUE(loaded.loaded()) << loaded.refusalText;
        const tarnwick::Catalogue& catalogue = *loaded.catalogue;

        const std::string text = random.Bytes(kPatternAlphabet, 3);
        const SearchOptions options{round % 2 == 0, round % 4 < 2};
        std::vector<std::int32_t> expected, stops;
        for (std::size_t n = 0; n < catalogue.Files.size(); ++n)
            if (FindInLine(catalogue.Files[n], text, options.matchCase, options.wholeWord) != -1)
                expected.push_back(static_cast<std::int32_t>(n));
        std::int32_t LocateIndex = 0;
        while (const auto hit =
                   tarnwick::LocateStep(catalogue.Files, catalogue.FirstFile, catalogue.FirstGroup,
                                        SearchPattern::FromBytes(text, options), LocateIndex))
            stops.push_back(hit->file);
        ASSERT_EQ(stops, expected)
            << testing::PrintToString(index) << " text " << testing::PrintToString(text);
    }
}

}  // namespace

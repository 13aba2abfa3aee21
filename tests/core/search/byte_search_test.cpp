// FindBytes against the plainest search there is, on texts where its fast filter passes many
// candidates: runs of one or two letters in both cases, needles that almost occur. Long runs
// carry the search past what checking candidates one by one may cost, onto the Two-Way
// matcher, so both ways are held to the same answers at every starting position.

#include "core/search/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/common/char_class.h"
#include "core/search/find_in_line.h"
#include "core/viewer/member_lines.h"

namespace {

using tarnwick::search_detail::CountLinesHolding;
using tarnwick::search_detail::FindBytes;

std::size_t PlainFind(std::string_view text, std::size_t from, std::string_view needle,
                      bool matchCase) {
    const auto same = [matchCase](char a, char b) {
        const auto x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
        return matchCase ? x == y : tarnwick::FoldCase(x) == tarnwick::FoldCase(y);
    };
    for (std::size_t p = from; p + needle.size() <= text.size(); ++p) {
        std::size_t k = 0;
        while (k < needle.size() && same(text[p + k], needle[k])) ++k;
        if (k == needle.size()) return p;
    }
    return text.size();
}

struct Shape {
    const char* name;
    std::string text;
    std::string needle;
};

// Every match, from every position that follows one, as both searches find them.
void ExpectSameMatches(const std::string& text, const std::string& needle, bool matchCase) {
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t plain = PlainFind(text, from, needle, matchCase);
        ASSERT_EQ(FindBytes(text, from, needle, matchCase), plain)
            << "from " << from << ", needle of " << needle.size() << " bytes";
        if (plain == text.size()) break;
        from = plain + 1;
    }
}

TEST(FindBytes, agreesWithThePlainSearchWhereCandidatesAbound) {
    const std::string run(20000, 'a');
    const Shape shapes[] = {
        {"almostAtTheEnd", run, std::string(253, 'a') + "ba"},
        {"foundAtTheEnd", run + "b" + std::string(300, 'a'), std::string(253, 'a') + "ba"},
        {"caseOnlyDiffers", std::string(10000, 'A') + "aB" + std::string(5000, 'a'),
         std::string(200, 'a') + "b" + std::string(50, 'a')},
        {"periodicNeedle", std::string(9000, 'a') + "ab" + std::string(9000, 'a'),
         "abaabaab" + std::string(120, 'a')},
        {"oneLetterNeedle", run, std::string(400, 'a')},
        {"twoByteNeedle", run + "ba", "ba"},
        // The needle's rarest byte is the text's every byte: past a few candidates the search
        // leaves memchr for the masks, from the candidate after the last one tried.
        {"rareByteEverywhere", "qqqqqqqzq" + std::string(20000, 'q') + "zq" + std::string(100, 'q'),
         "qqzq"},
    };
    for (const Shape& shape : shapes) {
        for (const bool matchCase : {false, true}) {
            SCOPED_TRACE(std::string(shape.name) + (matchCase ? ", match case" : ", folded"));
            ExpectSameMatches(shape.text, shape.needle, matchCase);
        }
    }
}

// The bulk count of lines holding a needle against the lines split and tried one by one: line
// ends of every kind (a CR LF across a 64-byte step too), needles across steps, a last line
// with and without its end.
TEST(CountLinesHolding, countsTheLinesThatTriedOneByOneHoldTheNeedle) {
    std::mt19937 random(20270105);
    const char* const pieces[] = {"a", "ab", "A", "b", "\n", "\r", "\r\n", " ", "xyz"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t size = random() % 400;
        while (text.size() < size) text += pieces[random() % std::size(pieces)];
        const std::string needle = round % 3 == 0 ? "a" : round % 3 == 1 ? "ab" : "bxyza";
        const bool matchCase = round % 2 == 0;
        const tarnwick::TextLines lines = tarnwick::SplitMemberLines(text, 1);
        std::size_t expected = 0;
        for (std::size_t k = 0; k < lines.size(); ++k)
            expected += tarnwick::FindInLine(lines[k], needle, matchCase, false) != -1;
        EXPECT_EQ(CountLinesHolding(text, needle, matchCase), expected)
            << "round " << round << ", " << text.size() << " bytes";
    }
}

TEST(FindBytes, agreesWithThePlainSearchOnRandomTextsOfFewLetters) {
    std::mt19937 random(20261225);
    const std::string letters = "abAB";
    for (int round = 0; round < 60; ++round) {
        std::string text(8000 + random() % 8000, 'a');
        // Mostly one letter, so that the filter passes candidates everywhere.
        for (char& c : text)
            if (random() % 16 == 0) c = letters[random() % letters.size()];
        const std::size_t length = 1 + random() % 300;
        std::string needle;
        if (round % 2 == 0) {  // a piece of the text: it occurs
            const std::size_t at = random() % (text.size() - length);
            needle = text.substr(at, length);
        } else {
            needle.assign(length, 'a');
            needle[random() % length] = letters[random() % letters.size()];
        }
        for (const bool matchCase : {false, true}) {
            SCOPED_TRACE("round " + std::to_string(round) + (matchCase ? ", match case" : ""));
            ExpectSameMatches(text, needle, matchCase);
        }
    }
}

// The text with ASCII letters folded to one case, for std::string_view::find to search.
std::string Folded(std::string text) {
    for (char& c : text) c = static_cast<char>(tarnwick::FoldCase(static_cast<unsigned char>(c)));
    return text;
}

// The needle's smallest period.
std::size_t PeriodOf(std::string_view needle) {
    std::size_t period = 1;
    while (needle.substr(period) != needle.substr(0, needle.size() - period)) ++period;
    return period;
}

// Periodic needles over texts of two letters, several KB long. A first stretch of near misses
// spends what the fast filter may spend on candidates, so the Two-Way matcher takes the rest:
// the needle's period over and over, mostly with one byte of each period changed, so that it
// keeps matching one half of the needle and failing the other, shifting by the period and
// trusting its memory of the bytes already matched. Compared with std::string_view::find from
// every match on, in both case modes.
TEST(FindBytes, twoWayEqualsStringViewFindOnPeriodicNeedles) {
    const std::string needles[] = {
        "aaaaaabbaaaaaa",        // period 8
        "abaabaabaaba",          // period 3
        "aabaabaabaabaabaa",     // period 3, critical position after the first period
        "abababababababa",       // period 2
        "aaaaaaaaabaaaaaaaaab",  // period 10
        "abbabbabbabbabbabbab",  // period 3
        "baaaaaaaaaaaaaab",      // period 15: only its ends agree
        "aaaaaaaaaaaaab",        // not periodic
    };
    std::mt19937 random(20261226);
    for (const std::string& needle : needles) {
        const std::size_t period = PeriodOf(needle);
        const std::string unit = needle.substr(0, period);
        for (int round = 0; round < 20; ++round) {
            std::string text;
            std::string miss = needle;  // the needle with its last byte changed
            miss.back() = miss.back() == 'a' ? 'b' : 'a';
            while (text.size() < 1500) text += miss;
            while (text.size() < 6000) {
                std::string piece = unit;
                if (random() % 8 != 0) {
                    char& c = piece[random() % piece.size()];
                    c = c == 'a' ? 'b' : 'a';
                }
                text += piece;
            }
            text += needle;
            for (const bool matchCase : {true, false}) {
                std::string searched = text;
                if (!matchCase)  // the cases mixed: folding must still find them
                    for (char& c : searched)
                        if (random() % 2) c = static_cast<char>(c - 'a' + 'A');
                SCOPED_TRACE("needle " + needle + ", round " + std::to_string(round) +
                             (matchCase ? ", match case" : ", folded"));
                const std::string reference = matchCase ? searched : Folded(searched);
                const std::string sought = matchCase ? needle : Folded(needle);
                const auto expected = [&](std::size_t from) {
                    const std::size_t at = std::string_view(reference).find(sought, from);
                    return at == std::string_view::npos ? searched.size() : at;
                };
                for (std::size_t from = 0;;) {
                    const std::size_t at = expected(from);
                    ASSERT_EQ(FindBytes(searched, from, needle, matchCase), at) << "from " << from;
                    if (at == searched.size()) break;
                    from = at + 1;
                }
            }
        }
    }
}

// Whole words: a run of occurrences inside one word is passed over a word at a time, with the
// same answer as the reference tried position by position.
TEST(OccursInLine, wholeWordAgreesWithTheReferenceOnWordsOfFewLetters) {
    std::mt19937 random(20261226);
    const std::string bytes = "aaaaaaaaAb -_";
    for (int round = 0; round < 400; ++round) {
        std::string line(random() % 600, 'a');
        for (char& c : line)
            if (random() % 8 == 0) c = bytes[random() % bytes.size()];
        std::string needle(1 + random() % 40, 'a');
        for (char& c : needle)
            if (random() % 6 == 0) c = bytes[random() % bytes.size()];
        for (const bool matchCase : {false, true}) {
            SCOPED_TRACE("line \"" + line + "\", needle \"" + needle + "\"");
            EXPECT_EQ(tarnwick::search_detail::OccursInLine(line, needle, matchCase, true),
                      tarnwick::FindInLine(line, needle, matchCase, true) != -1);
        }
    }
}

}  // namespace

/*
 * Holds several ways of reading an index stream against a plain model of fgets on a text-mode
 * file. ModelReads works out the expected lines from the bytes, StreamReads collects what one way
 * of reading reports, and the random test compares the two. The smaller tests use short literals
 * to pin down reads into a small buffer, going back by assigning an earlier copy, switching
 * between copying and in-place reads, and what ApplyTextMode leaves of its bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue/index_reader.h"
#include "core/catalogue/index_stream.h"
#include "core/catalogue/test_hooks.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;

// The reads of a text-mode stream as fgets makes them, from first principles: the bytes cut
// at the first Ctrl-Z, every CR dropped, then pieces of up to 511 characters ending at a LF.
// Each read is given as ReadIndexLine reports it: the text before the first NUL once the last
// character is removed, or "<end>".
std::vector<std::string> ModelReads(const std::string& bytes) {
    std::string text;
    // CRs are dropped before the text is cut into pieces, so they do not count towards the 511
    // characters; NULs stay in and do count.
    for (char c : bytes) {
        if (c == 0x1A) break;
        if (c != '\r') text += c;
    }
    std::vector<std::string> reads;
    std::size_t at = 0;
    for (;;) {
        std::string piece;
        while (at < text.size() && piece.size() < 511) {
            piece += text[at++];
            if (piece.back() == '\n') break;
        }
        // A full piece without a line feed is part of a long line, but a shorter one means the
        // text ran out, and that line is lost: "a\nb" gives "a" and "<end>".
        const bool lostLastLine = !piece.empty() && piece.back() != '\n' && piece.size() < 511;
        // Only a NUL at the start ends the reads; further in it just cuts the line, so "a\0b\n"
        // gives "a".
        const bool beginsWithNul = piece.size() > 1 && piece[0] == '\0';
        if (piece.empty() || lostLastLine || beginsWithNul) {
            reads.push_back("<end>");
            return reads;
        }
        // The last character goes whatever it is: 600 characters and a line feed give lines of 510
        // and 89.
        piece.pop_back();
        reads.push_back(piece.substr(0, piece.find('\0')));
    }
}

enum class Reading { Copying, InPlace, TextModeApplied, Unchecked };

std::vector<std::string> StreamReads(const std::string& original, Reading how) {
    std::string bytes = original;
    bool mayHoldNul = true;
    if (how == Reading::TextModeApplied) mayHoldNul = ApplyTextMode(bytes);
    IndexStream stream = how == Reading::TextModeApplied
                             ? IndexStream::OverTextModeBytes(bytes, mayHoldNul)
                         : how == Reading::Unchecked ? IndexStream::OverUncheckedBytes(bytes)
                                                     : IndexStream(bytes);
    std::array<char, LineBufferSize> buffer{};
    std::vector<std::string> reads;
    for (;;) {
        const char* text = nullptr;
        const int length = how == Reading::Copying
                               ? ReadIndexLine(buffer.data(), LineBufferSize, stream)
                               : ReadIndexLineInPlace(buffer.data(), LineBufferSize, stream, text);
        if (length < 0) break;
        if (how == Reading::Copying) text = buffer.data();
        reads.emplace_back(text, static_cast<std::size_t>(length));
    }
    reads.push_back("<end>");
    // Asked after the loop, since any read may have met the byte. The lines collected are thrown
    // away, as unchecked reads need not match the model then.
    if (how == Reading::Unchecked && stream.MetSpecialByte()) return {"<special byte>"};
    return reads;
}

// Byte strings of every shape the reads must agree on: short and long lines, lines across
// the 64-byte blocks the in-place reads scan, and CR, NUL and Ctrl-Z bytes anywhere.
std::string RandomBytes(std::mt19937& random, bool special) {
    std::uniform_int_distribution<int> pick(0, 99);
    std::string bytes;
    const int lines = std::uniform_int_distribution<int>(0, 40)(random);
    for (int n = 0; n < lines; ++n) {
        const int kind = pick(random);
        // 5 lines in 100 are near or past the 511-character limit, and one of 1300 characters
        // takes three reads; 10 in 100 are empty.
        const std::size_t length =
            kind < 5    ? std::uniform_int_distribution<std::size_t>(500, 1300)(random)
            : kind < 15 ? 0
                        : std::uniform_int_distribution<std::size_t>(1, 130)(random);
        for (std::size_t i = 0; i < length; ++i) {
            const int c = pick(random);
            if (special && c < 2)
                bytes += '\r';
            else if (special && c < 3)
                bytes += '\0';
            else if (special && c == 3 && pick(random) < 10)
                bytes += '\x1A';
            else
                bytes += static_cast<char>('a' + c % 26);
        }
        // 3 lines in 100 get no line end, so they run into the next one or, at the end of the
        // bytes, are lost.
        if (pick(random) < 97) bytes += special && pick(random) < 30 ? "\r\n" : "\n";
    }
    return bytes;
}

TEST(IndexStream, everyWayOfReadingAgreesWithTextModeFgets) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 3000; ++round) {
        const bool special = round % 2 == 1;
        const std::string bytes = RandomBytes(random, special);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << bytes.size() << " bytes");
        const std::vector<std::string> expected = ModelReads(bytes);
        ASSERT_EQ(StreamReads(bytes, Reading::Copying), expected);
        ASSERT_EQ(StreamReads(bytes, Reading::InPlace), expected);
        ASSERT_EQ(StreamReads(bytes, Reading::TextModeApplied), expected);
        // The set is a std::string so that its NUL is searched for too. A round with special set
        // can still draw none of these bytes, so the bytes themselves decide.
        const bool clean = bytes.find_first_of("\r\x1A"s + '\0') == std::string::npos;
        ASSERT_EQ(StreamReads(bytes, Reading::Unchecked),
                  clean ? expected : std::vector<std::string>{"<special byte>"});
    }
}

// A buffer of 5 takes 4 characters and the closing NUL. Unlike the line reads, ReadUpTo hands out
// a last piece without a line feed, here "gh".
TEST(IndexStream, readsLikeFgets) {
    IndexStream stream("abcdef\ngh");
    const IndexStream atStart = stream;
    std::array<char, 5> buffer{};
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 4u);
    EXPECT_STREQ(buffer.data(), "abcd");
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 3u);
    EXPECT_STREQ(buffer.data(), "ef\n");
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 2u);
    EXPECT_STREQ(buffer.data(), "gh");
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 0u);
    stream = atStart;
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 4u);
    EXPECT_STREQ(buffer.data(), "abcd");
}

// The file-list loop reads on a copy of the stream: a copy keeps its own place.
TEST(IndexStream, aCopyTakenAtTheStartReadsAgainUpToTheCtrlZ) {
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x1Ab"
    // would be a single escape.
    IndexStream stream(
        "a\r\n\x1A"
        "b\n");
    const IndexStream atStart = stream;
    std::array<char, 8> buffer{};
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 2u);
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 0u);
    stream = atStart;
    EXPECT_EQ(stream.ReadUpTo(buffer.data(), buffer.size()), 2u);
    EXPECT_STREQ(buffer.data(), "a\n");
}

TEST(IndexStream, copyingAndInPlaceReadsMayBeMixed) {
    // The 100 characters reach past one 64-byte block, and the copying read must go on exactly
    // where the in-place read stopped.
    const std::string bytes = std::string(100, 'x') + "\n" + std::string(30, 'y') + "\nzz\n";
    IndexStream stream(bytes);
    std::array<char, LineBufferSize> buffer{};
    const char* text = nullptr;
    EXPECT_EQ(ReadIndexLineInPlace(buffer.data(), LineBufferSize, stream, text), 100);
    EXPECT_EQ(ReadIndexLine(buffer.data(), LineBufferSize, stream), 30);
    EXPECT_EQ(ReadIndexLineInPlace(buffer.data(), LineBufferSize, stream, text), 2);
    EXPECT_EQ(std::string(text, 2), "zz");
    EXPECT_EQ(ReadIndexLineInPlace(buffer.data(), LineBufferSize, stream, text), -1);
}

TEST(ApplyTextMode, cutsAtCtrlZAndDropsCarriageReturns) {
    std::string bytes =
        "a\r\nb\r\r\nc\x1A"
        "d\r\n";
    EXPECT_FALSE(ApplyTextMode(bytes));
    EXPECT_EQ(bytes, "a\nb\nc");
    std::string withNul = "a\0b\n\x1A\0"s;
    EXPECT_TRUE(ApplyTextMode(withNul));
    EXPECT_EQ(withNul, "a\0b\n"s);
    // The NUL lies behind the Ctrl-Z and is cut off with it, so the result must be false, unlike
    // for withNul.
    std::string nulOnlyAfterCtrlZ = std::string(200, 'a') + "\x1A" + '\0';
    EXPECT_FALSE(ApplyTextMode(nulOnlyAfterCtrlZ));
    EXPECT_EQ(nulOnlyAfterCtrlZ, std::string(200, 'a'));
}

}  // namespace
}  // namespace tarnwick

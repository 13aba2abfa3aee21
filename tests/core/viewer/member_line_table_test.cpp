// The member's line table as the read path builds it: from a block read whole, in 8-byte
// entries, without what follows the first NUL, and "too large" where memory gives out.
#include "core/viewer/member_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/common/large_buffer.h"
#include "core/common/test_hooks.h"
#include "core/common/whole_file.h"
#include "tests/core/support/line_vector.h"
#include "tests/core/support/temp_dir.h"

namespace tarnwick {
namespace {

using Lines = std::vector<std::string>;

// The plain split: std::string::find over the text cut at its first NUL.
Lines PlainSplit(std::string text) {
    text = text.substr(0, text.find('\0'));
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

ByteBlock BlockOf(const std::string& text) {
    ByteBlock block(text.size() + 1);
    std::memcpy(block.data(), text.data(), text.size());
    block.setSize(text.size());
    return block;
}

TEST(MemberLineTable, agreesWithThePlainSplitOnRandomTextsAtEveryPieceCount) {
    std::mt19937 random(91);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', ' '};
    // Every piece runs on a thread of its own: short texts keep the thread count down.
    for (int round = 0; round < 40; ++round) {
        std::string text(random() % 48, ' ');
        for (char& c : text) c = alphabet[random() % sizeof alphabet];
        if (!text.empty() && round % 3 == 0) text[random() % text.size()] = '\0';
        const Lines expected = PlainSplit(text);
        // From one piece to more pieces than bytes: every cut, even inside a CR LF pair.
        for (std::size_t pieces = 1; pieces <= text.size() + 2; ++pieces) {
            const TextLines lines = SplitMemberLines(BlockOf(text), pieces);
            ASSERT_EQ(tarnwick_test::LineVector(lines), expected)
                << "round " << round << ", " << pieces << " pieces";
        }
    }
}

TEST(MemberLineTable, takesEightBytesALineAndKeepsOnlyTheTextBeforeTheFirstNul) {
    std::string text = "first\r\nsecond\n";
    text += std::string(1, '\0') + std::string(100000, 'x');
    const TextLines lines = SplitMemberLines(BlockOf(text), 3);
    EXPECT_EQ(tarnwick_test::LineVector(lines), (Lines{"first", "second"}));
    EXPECT_EQ(lines.entrySize(), 8u);
    EXPECT_EQ(lines.bufferSize(), 14u);  // the bytes after the NUL are given back
    EXPECT_EQ(SplitMemberLines(std::string(text), 2).bufferSize(), 14u);
}

// Every allocation of opening a member, failed in turn: each is the "too large" error that
// names the file, until enough are allowed and the member opens.
TEST(MemberLineTable, anAllocationFailureAnywhereIsTooLargeNotACrash) {
    tarnwick_test::TempDir dir;
    const std::string path = dir.path() + "/BIG.TXT";
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "line " + std::to_string(i) + "\r\n";
    std::ofstream(path, std::ios::binary) << text;
    std::size_t allowed = 0;
    for (;; ++allowed) {
        FailAllocationsAfterForTesting(allowed);
        const MemberLines member = ReadMemberLines(path);
        FailAllocationsAfterForTesting(static_cast<std::size_t>(-1));
        if (member.ok()) {
            EXPECT_EQ(member.value().size(), 300000u);
            break;
        }
        EXPECT_EQ(member.error(),
                  "Cannot read file \"" + path + "\": it is too large to hold in memory");
        ASSERT_LT(allowed, 10u);
    }
    EXPECT_GE(allowed, 2u);  // the block and the line table at least
}

}  // namespace
}  // namespace tarnwick

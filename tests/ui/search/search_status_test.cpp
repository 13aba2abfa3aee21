// The status line during a search: the typed text cut to 64 characters, and how often the line
// is repainted as a step passes over many member files.
#include "ui/search/search_status.h"

#include <chrono>
#include <string>

#include "tests/ui/search/search_test_support.h"

namespace {

using namespace std::chrono_literals;

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600: two UTF-16 halves

// What the program hands the progress: the status line, repainted at once.
void ShowInStatusLine(const QString& text) {
    MainForm->SetStatusText(text);
}

QString Repeat(const QString& text, int times) {
    QString result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

TEST(LeadingCharacters, countsACharacterOfTwoHalvesAsOneAndNeverCutsItInTwo) {
    const QString a = QStringLiteral("a");
    const QChar high(0xD83D);  // a first half with no second
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {Repeat(kEmoji, 70), Repeat(kEmoji, 64)},
        {Repeat(a, 63) + kEmoji + a, Repeat(a, 63) + kEmoji},
        {Repeat(a, 64) + kEmoji, Repeat(a, 64)},
        {Repeat(a, 70), Repeat(a, 64)},
        {Repeat(kEmoji, 10), Repeat(kEmoji, 10)},
        {Repeat(a, 63) + high + a, Repeat(a, 63) + high},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingCharacters(c.text, 64), c.expected) << c.text.size();
    }
}

class SearchStatus : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnCollection("ui/navigation.ndx");
    }
};

// With the clock stepped by hand, a pass over 1,000 member files repaints the line for the
// first file, then once per interval, then for the last: fewer as the files come faster.
TEST_F(SearchStatus, aPassOverManyFilesRepaintsOncePerIntervalAndForTheLastFile) {
    static_assert(MemberProgressStatus::kRepaintInterval == 16ms);
    constexpr int kFiles = 1000;
    const struct {
        std::chrono::milliseconds step;  // between two files
        int repaints;
    } cases[] = {
        {0ms, 2},        // the first file, and the last one at the end
        {1ms, 63 + 1},   // at 0, 16, ..., 992 ms, and the last (999 ms) at the end
        {5ms, 250 + 1},  // every fourth file, and the last
        {16ms, kFiles},  // every file: the last needs no repaint at the end
        {40ms, kFiles},
    };
    for (const auto& c : cases) {
        std::chrono::steady_clock::time_point now{};
        MemberProgressStatus status(QStringLiteral("needle"), ShowInStatusLine, [&] {
            const auto time = now;
            now += c.step;
            return time;
        });
        QApplication::processEvents();
        QStringList painted;
        tarnwick_test::RecordStatusPaints record(&painted);
        for (int n = 0; n < kFiles; ++n) status.SearchingFile("F" + std::to_string(n) + ".C");
        status.Finish();
        EXPECT_EQ(painted.size(), c.repaints) << c.step.count() << " ms";
        ASSERT_FALSE(painted.isEmpty());
        EXPECT_EQ(painted.first(), "Searching for \"needle\" in F0.C...");
        EXPECT_EQ(painted.last(), "Searching for \"needle\" in F999.C...");
    }
}

TEST_F(SearchStatus, theTypedTextIsCutToSixtyFourCharactersInTheLine) {
    QStringList painted;
    tarnwick_test::RecordStatusPaints record(&painted);
    MemberProgressStatus status(Repeat(kEmoji, 70), ShowInStatusLine);
    status.SearchingFile("A.C");
    ASSERT_EQ(painted.size(), 1);
    EXPECT_EQ(painted[0], "Searching for \"" + Repeat(kEmoji, 64) + "\" in A.C...");
}

}  // namespace

/*
 * Checks how index bytes become a catalogue, first against hand-written answers and then by
 * comparing two ways of loading the same bytes. The rule cases load a short index, flatten the
 * catalogue into text lines with Summary and compare the lines a case names; the refusal cases
 * compare where and why loading stopped. Generated indexes then go through the reader into
 * RecordingSink and through the loader, and the two catalogues must agree. The last tests load one
 * index whole and in several pieces, with the one-piece result as the standard.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/index_reader.h"
#include "core/catalogue/test_hooks.h"
#include "tests/core/support/same_catalogue.h"

namespace tarnwick {
namespace {

using namespace std::string_literals;

// The shortest pieces of a complete index: two header lines and a one-line notes block with
// a blank after it, a section header block, a group header block.
const std::string Head = "h1\nh2\n|NOTES:\n\n";
const std::string Section = "** S\n**\n";
const std::string Group = "== G\n==\n";

// The brackets show where a line starts and ends and make an empty one visible: an empty list
// gives "", a list of one empty line gives "[]". Without them the two lines "a" and "b" would look
// like the single line "ab".
std::string Bracketed(const TextLines& lines) {
    std::string out;
    for (std::size_t n = 0; n < lines.size(); ++n) out += "[" + std::string(lines[n]) + "]";
    return out;
}

// The separator goes in only once out holds something, so {0, 2} gives "0 2" without a leading
// space. An empty table gives "", which is why a case can state "firstFile: " for a table without
// entries.
std::string Numbers(const std::vector<std::int32_t>& table) {
    std::string out;
    for (std::int32_t value : table) out += (out.empty() ? "" : " ") + std::to_string(value);
    return out;
}

// One "field: value" line per list and table, or one "refused: ..." line.
std::vector<std::string> Summary(const LoadResult& result) {
    // The catalogue is dereferenced below, so a refused load has to leave here. Its single line
    // has the field "refused:", which the rule cases do not ask for, so a refused index fails at
    // the first line a case expects.
    if (!result.loaded()) return {"refused: " + result.refusalText};
    const Catalogue& c = *result.catalogue;
    // The name in front of the colon is the key by which the rule test finds a line, so a name
    // changed here has to change in the cases as well.
    return {"notes: " + Bracketed(c.Notes),         "sections: " + Bracketed(c.Sections),
            "groups: " + Bracketed(c.Groups),       "files: " + Bracketed(c.Files),
            "firstGroup: " + Numbers(c.FirstGroup), "firstFile: " + Numbers(c.FirstFile)};
}

// An index and what must come of loading it. The bytes are a std::string so that they can hold a
// NUL; the cases with a NUL append an s literal, since a plain literal would be taken only up to
// its first NUL.
struct RuleCase {
    // Becomes part of the test's name, so googletest needs it to be unique in the suite and made
    // of letters, digits and underscores.
    const char* name;
    std::string bytes;
    // The summary lines that the case is about; fields not named here are not compared.
    std::vector<std::string> expected;
};

class IndexRules : public testing::TestWithParam<RuleCase> {};

TEST_P(IndexRules, loadsAsTheRulesSay) {
    const std::vector<std::string> summary = Summary(LoadIndexBytes(GetParam().bytes));
    for (const std::string& expected : GetParam().expected) {
        // The field runs up to and including the colon: "firstFile: 0 2" gives "firstFile:". An
        // expected line must have a colon, because find would otherwise return npos, npos + 1
        // wraps to 0, and the empty field would match every summary line.
        const std::string field = expected.substr(0, expected.find(':') + 1);
        bool found = false;
        for (const std::string& line : summary) {
            if (line.compare(0, field.size(), field) != 0) continue;
            EXPECT_EQ(line, expected);
            found = true;
        }
        // When the index was refused, the summary has only its "refused:" line and found stays
        // false; printing summary[0] then puts the reason into the failure message. Summary
        // returns at least one line, so element 0 exists.
        EXPECT_TRUE(found) << "no " << field << " in the summary, which is: " << summary[0];
    }
}

// Both strings start with a 14-character part and are padded to the length in their name. With an
// X between them they make a line of 510 + 1 + 89 = 600 characters. A read takes at most 511
// characters and drops the last one it took, so the X vanishes: 510 characters come as one line
// and the remaining 89 as the next.
const std::string Long510 = "+ LONG.C      " + std::string(510 - 14, 'd');
const std::string Rest89 = "+ REST.C      " + std::string(89 - 14, 'r');

// The tables hold positions in the lists. In ruleOfAsterisksEndingAListIsAFilesLine the rule of 7
// asterisks is itself listed after A.C, so the second group's firstFile is 2; a rule of two
// asterisks is not listed, and there the second group gets 1. A deleted group adds neither a title
// nor file lines, so a last section with nothing else gets the number of groups, 1 in its case,
// which is one past the last valid position.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, IndexRules,
    testing::Values(
        RuleCase{"headerMarksAndNotesBlockGiveNotesLines",
                 "| +++ T +++\n| ~~~ E\npre\n|Notes: n1\n|n2\n|\n\n" + Section + Group,
                 {"notes: [ T +++][ E][][Notes: n1][n2][]"}},
        RuleCase{"headerMarkAloneGivesAnEmptyNotesLine",
                 "| +++\nh2\n|NOTES:\n\n" + Section + Group,
                 {"notes: [][NOTES:]"}},
        RuleCase{"line2WithoutItsMarkGivesNeitherOfItsLines",
                 "| +++ T\n|~~~ E\n|NOTES:\n\n" + Section + Group,
                 {"notes: [ T][NOTES:]"}},
        RuleCase{"line2MarkWithoutLine1Mark",
                 "h1\n| ~~~E\n|NOTES:\n\n" + Section + Group,
                 {"notes: [E][][NOTES:]"}},
        RuleCase{
            "notesMarkInAnyCase", "h1\nh2\n|nOtEs: x\n\n" + Section + Group, {"notes: [nOtEs: x]"}},
        RuleCase{"notesMarkInLines1And2DoesNotCount",
                 "|NOTES: 1\n|NOTES: 2\npre\n|NOTES: 3\n|more\n\n" + Section + Group,
                 {"notes: [NOTES: 3][more]"}},
        RuleCase{"blankBetweenBarAndWordDoesNotStartNotes",
                 "h1\nh2\n| NOTES:\n|NOTES:\n\n" + Section + Group,
                 {"notes: [NOTES:]"}},
        RuleCase{"emptyLineAfterNotesMarkEndsTheBlock",
                 Head + "|not a note\n" + Section + Group,
                 {"notes: [NOTES:]"}},
        RuleCase{"titleIsTheFirstLineLeftNonEmpty",
                 Head + "***\n* \n*  First ...\n Second\n***\n==\n=  Arrays ===\n= Later\n==\n"
                        "+ A.C  x\n",
                 {"sections: [First]", "groups: [Arrays]", "files: [+ A.C  x]", "firstGroup: 0",
                  "firstFile: 0"}},
        RuleCase{"headerBlocksWithoutTitlesGiveNoEntries",
                 Head + "**\n**\n==\n==\n+ A.C  x\n- B.C  y\n",
                 {"sections: ", "groups: ", "files: [+ A.C  x][- B.C  y]",
                  "firstGroup: ", "firstFile: "}},
        RuleCase{"linesBetweenBlocksArePassedOver",
                 Head + "+ X.C  before\n** S\n**\n+ Y.C  between\n" + Group + "+ A.C  x\n",
                 {"files: [+ A.C  x]"}},
        RuleCase{"secondSectionBlockBeforeAGroupGivesNoSection",
                 Head + "** S1\n**\n** S2\n**\n" + Group + "+ A.C  x\n",
                 {"sections: [S1]", "firstGroup: 0"}},
        RuleCase{"fileLineTests",
                 Head + Section + Group +
                     "+ A.C  plus\n* B.C  star\n- C.C  minus\n  D.C  space\nx E.C  other\n"
                     "\tF.C  tab\n   continued\n+ x\n+ xy\n xG.C  odd separator\n"
                     "+  H.C  leading\n",
                 {"files: [+ A.C  plus][* B.C  star][- C.C  minus][  D.C  space][+ xy]"
                  "[ xG.C  odd separator][+  H.C  leading]"}},
        RuleCase{"filesDeletedMarksTheGroupAndALaterLineIsItsTitle",
                 Head + Section +
                     "==\n= Files deleted\n= Gone\n==\n+ A.C  x\n==\n=  Kept\n==\n"
                     "+ B.C  y\n",
                 {"groups: [Gone][Kept]", "files: [+ B.C  y]", "firstFile: 0 0"}},
        RuleCase{"filesDeletedInAnyCaseButAll13Characters",
                 Head + Section +
                     "== FILES DELETED here\n==\n+ A.C  x\n== Files delete\n==\n"
                     "+ B.C  y\n",
                 {"groups: [Files delete]", "files: [+ B.C  y]", "firstFile: 0"}},
        RuleCase{"filesDeletedAfterTheTitleDoesNotMark",
                 Head + Section + "== Title\n= Files deleted\n==\n+ A.C  x\n",
                 {"groups: [Title]", "files: [+ A.C  x]"}},
        RuleCase{"deletedMarkHoldsForTheRuleEndingTheList",
                 Head + Section +
                     "== Files deleted\n==\n+ A.C  x\n********\n*  T\n**\n"
                     "== G2\n==\n+ B.C  y\n",
                 {"sections: [S][T]", "groups: [G2]", "files: [+ B.C  y]", "firstGroup: 0 0",
                  "firstFile: 0"}},
        RuleCase{"lastSectionWithOnlyADeletedGroupPointsPastTheGroups",
                 Head + "** S1\n**\n== G1\n==\n+ A.C  x\n * S2\n**\n== Files deleted\n==\n"
                        "+ B.C  y\n",
                 {"sections: [S1][S2]", "groups: [G1]", "firstGroup: 0 1", "files: [+ A.C  x]",
                  "firstFile: 0"}},
        RuleCase{"continuationLineOpensASection",
                 Head + Section + Group + "+ A.C  x\n * Word\n**\n== H\n==\n+ B.C  y\n",
                 {"sections: [S][Word]", "groups: [G][H]", "files: [+ A.C  x][+ B.C  y]",
                  "firstGroup: 0 1", "firstFile: 0 1"}},
        RuleCase{"fileLineWithEqualsSeparatorOpensAGroupTitledByIt",
                 Head + Section + Group + "+ A.C  x\n+= NEXT.C  desc\n==\n+ B.C  y\n",
                 {"groups: [G][NEXT.C  desc]", "files: [+ A.C  x][+= NEXT.C  desc][+ B.C  y]",
                  "firstFile: 0 2"}},
        RuleCase{"ruleOfAsterisksEndingAListIsAFilesLine",
                 Head + Section + Group + "+ A.C  x\n*******\n*  T\n**\n" + Group,
                 {"sections: [S][T]", "files: [+ A.C  x][*******]", "firstGroup: 0 1",
                  "firstFile: 0 2"}},
        RuleCase{"shortRulesAndEqualsRulesAreNeverFilesLines",
                 Head + Section + Group + "+ A.C  x\n**\n*  T\n**\n=====\n= H\n==\n+ B.C  y\n",
                 {"sections: [S][T]", "groups: [G][H]", "files: [+ A.C  x][+ B.C  y]",
                  "firstGroup: 0 1", "firstFile: 0 1"}},
        RuleCase{"nulAtALineStartInAFileListEndsTheIndex",
                 Head + Section + Group + "+ A.C  x\n\0+ B.C  y\n+ C.C  z\n"s,
                 {"files: [+ A.C  x]"}},
        RuleCase{"nulInsideAFileLineCutsIt",
                 Head + Section + Group + "+ A.C  x\0tail\n"s,
                 {"files: [+ A.C  x]"}},
        RuleCase{"lastFileLineWithoutLineFeedIsLost",
                 Head + Section + Group + "+ A.C  x\n+ B.C  y",
                 {"files: [+ A.C  x]"}},
        RuleCase{"indexEndingAfterTheGroupBlockIsComplete",
                 Head + Section + Group,
                 {"groups: [G]", "files: ", "firstFile: 0"}},
        RuleCase{"ctrlZAfterTheLastLineChangesNothing",
                 Head + Section + Group + "+ A.C  x\n\x1A+ B.C  y\n",
                 {"files: [+ A.C  x]"}},
        RuleCase{"crLfLinesGiveTheSameLists",
                 "| +++ T\r\nh2\r\n|NOTES:\r\n|n\r\n\r\n** S\r\n**\r\n== G\r\n==\r\n+ A.C  x\r\n",
                 {"notes: [ T][NOTES:][n]", "sections: [S]", "groups: [G]", "files: [+ A.C  x]"}},
        RuleCase{"line600GivesItsFirst510AndTheRestAsALine",
                 Head + Section + Group + Long510 + "X" + Rest89 + "\n",
                 {"files: [" + Long510 + "][" + Rest89 + "]"}},
        RuleCase{"line511IsFollowedByAnEmptyLine",
                 Head + Section + Group + Long510 + "X\n+ B.C  y\n",
                 {"files: [" + Long510 + "][+ B.C  y]"}},
        RuleCase{"restOfALongLineCanEndTheList",
                 Head + Section + Group + Long510 + "X" + " * Part C" + "\n**\n" + Group,
                 {"sections: [S][Part C]", "files: [" + Long510 + "]"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An index that must not load, with the place where the reader gave up and the words it gives for
// it.
struct RefusalCase {
    const char* name;
    std::string bytes;
    // The number of the read that met the end, counted from 1: an empty file gives 1 and "h1\n"
    // gives 2. A last line without its line feed counts as the end itself, and so does a line
    // outside a file list that starts with a NUL, so in those cases this is the number of that
    // very line.
    int line;
    ReaderState state;
    // Written out in full rather than built from line and state, so that a change of wording fails
    // here.
    std::string text;
};

class IndexRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(IndexRefusals, refusesAtTheReadThatMetTheEnd) {
    const LoadResult result = LoadIndexBytes(GetParam().bytes);
    // This check and the next are ASSERTs because the lines after them dereference refusal; an
    // EXPECT would carry on and read an empty optional.
    ASSERT_FALSE(result.loaded());
    ASSERT_TRUE(result.refusal.has_value());
    EXPECT_EQ(result.refusal->line, GetParam().line);
    EXPECT_EQ(result.refusal->state, GetParam().state);
    EXPECT_EQ(result.refusalText, GetParam().text);
    // The text kept in the result and the text made afresh from the refusal have to be the same.
    EXPECT_EQ(DescribeRefusal(*result.refusal), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, IndexRefusals,
    testing::Values(
        RefusalCase{"emptyFile", "", 1, ReaderState::Headers,
                    "file ends at line 1: in the two header lines"},
        RefusalCase{"oneLine", "h1\n", 2, ReaderState::Headers,
                    "file ends at line 2: in the two header lines"},
        RefusalCase{"twoLines", "h1\nh2\n", 3, ReaderState::SeekNotes,
                    "file ends at line 3: no |NOTES: line from line 3 on"},
        RefusalCase{"notesMarkOnlyInLines1And2", "|NOTES:\n|NOTES:\npre\n", 4,
                    ReaderState::SeekNotes, "file ends at line 4: no |NOTES: line from line 3 on"},
        RefusalCase{"blankBetweenBarAndWord", "h1\nh2\n| NOTES:\n" + Section + Group, 8,
                    ReaderState::SeekNotes, "file ends at line 8: no |NOTES: line from line 3 on"},
        RefusalCase{"notesMarkIsTheLastLine", "h1\nh2\n|NOTES:\n", 4, ReaderState::Notes,
                    "file ends at line 4: no line after the notes block"},
        RefusalCase{"notesBlockEndsWithoutLineFeed", "h1\nh2\n|NOTES:\n|more", 4,
                    ReaderState::Notes, "file ends at line 4: no line after the notes block"},
        RefusalCase{"noSectionBlock", Head, 5, ReaderState::SeekSection,
                    "file ends at line 5: no section header block"},
        RefusalCase{"nulAtALineStartOutsideAFileList", Head + "\0\n"s + Section + Group, 5,
                    ReaderState::SeekSection, "file ends at line 5: no section header block"},
        RefusalCase{"insideASectionBlock", Head + "** S\n", 6, ReaderState::SectionBlock,
                    "file ends at line 6: inside a section header block"},
        RefusalCase{"betweenSectionAndGroupBlocks", Head + Section, 7, ReaderState::SeekGroup,
                    "file ends at line 7: no group header block after the section header block"},
        RefusalCase{"insideAGroupBlock", Head + Section + "== G\n", 8, ReaderState::GroupBlock,
                    "file ends at line 8: inside a group header block"},
        RefusalCase{"groupClosingLineWithoutLineFeed", Head + Section + "== G\n==", 8,
                    ReaderState::GroupBlock, "file ends at line 8: inside a group header block"},
        RefusalCase{"ctrlZInsideAGroupBlock", Head + Section + "== G\n\x1A==\n", 8,
                    ReaderState::GroupBlock, "file ends at line 8: inside a group header block"},
        RefusalCase{"sectionOpenedByTheRuleEndingAList",
                    Head + Section + Group + "+ A.C  x\n** T\n", 11, ReaderState::SectionBlock,
                    "file ends at line 11: inside a section header block"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reference for the loader: the public reader through its virtual interface on a stream
// that copies every line (ReadIndexLine), building the catalogue line by line as it reports
// it. It runs the same state machine, so it checks the loader's in-place reads, its unchecked
// first pass and its two passes, not the reading rules themselves (the cases above do that).
class RecordingSink final : public IndexSink {
public:
    void NotesLine(std::string_view line) override { catalogue.Notes.append(line); }
    void SectionTitle(std::string_view title) override {
        // Taken before the section's own groups arrive, so it is the position its first group will
        // get: 2 if two groups are recorded already. If no group follows, it stays one past the
        // last entry, as the rule cases expect.
        catalogue.FirstGroup.push_back(static_cast<std::int32_t>(catalogue.Groups.size()));
        catalogue.Sections.append(title);
    }
    // Works like SectionTitle one level down. The sink drops nothing itself: leaving out deleted
    // groups and their file lines is up to the reader that calls it.
    void GroupTitle(std::string_view title) override {
        catalogue.FirstFile.push_back(static_cast<std::int32_t>(catalogue.Files.size()));
        catalogue.Groups.append(title);
    }
    void FilesLine(std::string_view line) override { catalogue.Files.append(line); }

    // Compared only after a complete read; after a refusal it holds just what was reported up to
    // that point.
    Catalogue catalogue;
};

// Index-like files from the lines that matter to the reader, with CR LF, NUL and Ctrl-Z
// bytes and long lines here and there.
std::string RandomIndex(std::mt19937& random) {
    // The last two entries give a length because a plain literal would end at its first NUL; the 9
    // and 10 also take in the literal's closing NUL. The long entries pass the 511-character limit
    // of a read: 600 plus signs are split after the 511th, and the line of l's is split just
    // before "X+ REST.C", which then comes as a line of its own.
    static const std::vector<std::string> lines = {"| +++ T",
                                                   "| ~~~ E",
                                                   "|NOTES: n",
                                                   "|notes: m",
                                                   "|more",
                                                   "",
                                                   "pre",
                                                   "***",
                                                   "*  Part",
                                                   " * Word",
                                                   "** S",
                                                   "===",
                                                   "== G",
                                                   "=  Files deleted",
                                                   "= files DELETED x",
                                                   "+ A.C  x",
                                                   "  B.C  y",
                                                   "* C.C  z",
                                                   "- D.C  w",
                                                   "              (continued)",
                                                   "\tE.C  tab",
                                                   "+= N.C  n",
                                                   "********************************",
                                                   "**",
                                                   "x",
                                                   "+ ab",
                                                   std::string(600, '+'),
                                                   "+ " + std::string(509, 'l') + "X+ REST.C",
                                                   std::string(511, '*'),
                                                   std::string("+ \0NUL.C", 9),
                                                   std::string("\0+ LEAD.C", 10)};
    std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    // These nine lines end with a closed group block, so 70 in 100 indexes are complete before a
    // random line is added, though a later header block left open can still spoil them. The others
    // start from nothing and have to find their notes line and blocks by chance, which gives the
    // refusals.
    std::string index =
        percent(random) < 70 ? "| +++ T\n| ~~~ E\n|NOTES: n\n|more\n\n** S\n**\n== G\n==\n" : "";
    const int count = std::uniform_int_distribution<int>(0, 60)(random);
    for (int n = 0; n < count; ++n) {
        index += lines[pick(random)];
        // Drawn once and then tested against rising limits: 80 in 100 lines end in LF, 18 in CR
        // LF, 1 in Ctrl-Z and 1 in nothing. Ctrl-Z hides the rest of the index from the reader,
        // and a line without an end runs into the next: "**" and "== G" become "**== G".
        const int end = percent(random);
        index += end < 80 ? "\n" : end < 98 ? "\r\n" : end < 99 ? "\x1A" : "";
    }
    return index;
}

TEST(IndexReader, loaderTakesWhatTheReaderTakesFromCopiedLines) {
    // The seed is fixed, so the rounds repeat from run to run and the round number in a failure
    // leads back to its index.
    std::mt19937 random(1222);
    int loaded = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string bytes = RandomIndex(random);
        SCOPED_TRACE(testing::Message() << "round " << round);
        // A CR in front changes nothing but makes the stream copy every line.
        const std::string copying = "\r" + bytes;
        IndexStream stream(copying);
        // Guards what the comparison rests on: if this stream read in place too, agreement would
        // say nothing about the in-place reads.
        ASSERT_FALSE(stream.ReadsInPlace());
        std::array<char, LineBufferSize> buffer{};
        RecordingSink sink;
        IndexRefusal refusal;
        const bool complete = ReadIndex(stream, buffer.data(), sink, refusal);

        const LoadResult result = LoadIndexBytes(bytes);
        // Has to stop the test on a mismatch, because complete decides below whether the refusal
        // or the catalogue of result is dereferenced.
        ASSERT_EQ(result.loaded(), complete);
        if (!complete) {
            ASSERT_TRUE(result.refusal.has_value());
            // The line numbers can be compared directly because the CR put in front adds no line.
            EXPECT_EQ(result.refusal->line, refusal.line);
            EXPECT_EQ(result.refusal->state, refusal.state);
            continue;
        }
        ++loaded;
        tarnwick_test::ExpectSameCatalogue(*result.catalogue, sink.catalogue);
    }
    EXPECT_GT(loaded, 500);  // the comparison is mostly of loaded indexes, not refusals
}

// A large index is read in pieces that each guess they begin inside a file list; the guess
// is proved or the piece read again. Any number of pieces, cut anywhere (inside header blocks,
// in a deleted group's list, before a CR LF), gives what one piece gives.
TEST(IndexReader, anyNumberOfPiecesLoadsWhatOnePieceLoads) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 600; ++round) {
        const std::string bytes = RandomIndex(random);
        SCOPED_TRACE(testing::Message() << "round " << round);
        // With one piece there are no cuts, so this result is the standard for the round. The
        // ASSERT on loaded() below also makes sure that cut has a catalogue whenever whole has
        // one.
        const LoadResult whole = LoadIndexBufferInPieces(bytes, 1);
        for (std::size_t pieces = 2; pieces <= 9; ++pieces) {
            const LoadResult cut = LoadIndexBufferInPieces(bytes, pieces);
            ASSERT_EQ(cut.loaded(), whole.loaded()) << pieces << " pieces";
            if (!whole.loaded()) {
                // The text contains the line number, so a refusal has to count lines from the
                // start of the index, not from the start of the piece that met the end.
                EXPECT_EQ(cut.refusalText, whole.refusalText) << pieces << " pieces";
                continue;
            }
            tarnwick_test::ExpectSameCatalogue(*cut.catalogue, *whole.catalogue);
        }
    }
}

// Pieces that begin in every kind of list: a deleted group's, a group's after a deleted one,
// the last one, and inside header blocks, at every number of pieces up to one per line.
TEST(IndexReader, piecesBeginningInADeletedGroupsListTakeNoneOfItsLines) {
    // The index gets 4 + 3 * (3 + 3 * (2 + 6)) = 85 lines, so the highest numbers of pieces tried
    // below, up to 90, are more than it has lines.
    std::string index = "| +++ T\n| ~~~ E\n|NOTES: n\n\n";
    for (int s = 0; s < 3; ++s) {
        index += "***\n*  Section " + std::to_string(s) + "\n***\n";
        for (const char* group : {"=== Files deleted ===", "=== Kept ===", "=== Also kept ==="}) {
            index += std::string(group) + "\n===\n";
            for (int f = 0; f < 6; ++f) index += "+ F" + std::to_string(f) + ".C    file\n";
        }
    }
    const LoadResult whole = LoadIndexBufferInPieces(index, 1);
    ASSERT_TRUE(whole.loaded());
    // 3 sections with 2 kept groups of 6 files make 36; the 18 lines under the "Files deleted"
    // titles are left out. The file names repeat from group to group, so a deleted line taken by
    // mistake would read like a kept one, and the count is what gives it away.
    ASSERT_EQ(whole.catalogue->Files.size(), 3u * 2 * 6);
    for (std::size_t pieces = 2; pieces <= 90; ++pieces) {
        const LoadResult cut = LoadIndexBufferInPieces(index, pieces);
        ASSERT_TRUE(cut.loaded()) << pieces << " pieces: " << cut.refusalText;
        tarnwick_test::ExpectSameCatalogue(*cut.catalogue, *whole.catalogue);
    }
}

// Indexes whose cuts all fall inside file lists, so that they really are read in the pieces
// asked for (the loader says how many it read in): long lists of kept groups, and a deleted
// group's list of 3,000 lines that whole pieces begin and end inside, whose lines are never
// listed.
TEST(IndexReader, indexesOfLongListsAreReadInThePiecesAskedAndTakeWhatOnePieceTakes) {
    // The file names begin with the first letter of the group, so list("Bits", 677) gives B0.C to
    // B676.C and a line that turns up in the wrong list can be traced to its own.
    const auto list = [](const std::string& group, int files) {
        std::string text = "=== " + group + " ===\n===\n";
        for (int f = 0; f < files; ++f)
            text += "+ " + group.substr(0, 1) + std::to_string(f) + ".C    a file\n";
        return text;
    };
    const std::string head = "| +++ T\n| ~~~ E\n|NOTES: n\n\n***\n*  Section\n***\n";
    struct Case {
        const char* name;
        std::string index;
        std::size_t files;  // the Files lines it lists
    };
    // The counts leave out deleted groups: 911 + 677 + 1129 = 2717 in the first case, but 400 +
    // 300 = 700 in the second, whose 3,000 deleted lines add nothing. In the last case the second
    // section opens with a deleted group, so its first listed group is the one after that.
    const Case cases[] = {
        {"kept lists", head + list("Arrays", 911) + list("Bits", 677) + list("Chars", 1129), 2717},
        {"a long deleted list between kept ones",
         head + list("Kept", 400) + list("Files deleted", 3000) + list("Last", 300), 700},
        {"a long deleted list at the end", head + list("Kept", 200) + list("Files deleted", 3000),
         200},
        {"two sections",
         head + list("Kept", 1000) + "***\n*  Second\n***\n" + list("Files deleted", 1500) +
             list("More", 1000),
         2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t piecesRead = 0;
        const LoadResult whole = LoadIndexBufferInPieces(c.index, 1, &piecesRead);
        ASSERT_TRUE(whole.loaded()) << whole.refusalText;
        ASSERT_EQ(piecesRead, 1u);
        ASSERT_EQ(whole.catalogue->Files.size(), c.files);
        for (std::size_t pieces = 2; pieces <= 9; ++pieces) {
            const LoadResult cut = LoadIndexBufferInPieces(c.index, pieces, &piecesRead);
            ASSERT_TRUE(cut.loaded()) << pieces << " pieces: " << cut.refusalText;
            // Without this check the comparison would also pass for a loader that read the whole
            // index in one piece whatever number was asked for.
            EXPECT_EQ(piecesRead, pieces);
            EXPECT_EQ(cut.catalogue->Files.size(), c.files) << pieces << " pieces";
            tarnwick_test::ExpectSameCatalogue(*cut.catalogue, *whole.catalogue);
        }
    }
}

}  // namespace
}  // namespace tarnwick

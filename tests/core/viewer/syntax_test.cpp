// Syntax colouring: which kind each range of a short fixture gets, the state carried between
// lines, and the checkpoints that find a line's state without lexing from the top.
#include "core/viewer/syntax.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/viewer/member_lines.h"

namespace {

using tarnwick::LineState;
using tarnwick::SyntaxLanguage;
using tarnwick::TokenKind;

// "text:kind" for every token of every line, lexed in order from the first line.
std::vector<std::string> Kinds(SyntaxLanguage language, const std::string& text) {
    // Indexed by the numeric value of TokenKind, so the names must stay in the order of the enum,
    // and a new kind needs its name at the matching place.
    static const char* const kNames[] = {"keyword", "comment", "string", "number", "preproc"};
    const tarnwick::TextLines lines = tarnwick::SplitMemberLines(text);
    std::vector<std::string> out;
    LineState state = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<tarnwick::SyntaxToken> tokens;
        // Takes the state left by the line before and returns the one for the next line, so lines
        // must be passed in order. The token vector is new for each line, and its offsets count
        // from that line's start.
        state = tarnwick::ColourLine(language, lines[i], state, tokens);
        for (const auto& token : tokens)
            out.push_back(std::string(lines[i].substr(token.start, token.length)) + ":" +
                          kNames[static_cast<int>(token.kind)]);
    }
    return out;
}

using KindList = std::vector<std::string>;

}  // namespace

namespace tarnwick {
// Readable states in failure messages.
void PrintTo(const LineState& state, std::ostream* out) {
    *out << "{open " << int{state.open} << ", closing \"" << state.closing << "\"}";
}
}  // namespace tarnwick

namespace {

// A token does not cross a line end, so the comment over three lines comes out as three tokens. In
// the last line the text holds '\'', whose escaped quote must not close the literal. Names and
// operators such as x and = get no token.
TEST(Syntax, aCBlockCommentSpansLinesAndAStringHoldsACommentMarker) {
    EXPECT_EQ(
        Kinds(SyntaxLanguage::C,
              "int x; /* one\n"
              "two \"not a string\"\n"
              "three */ return 0x1F;\n"
              "char* s = \"/* not a comment */\"; // but this is\n"
              "#include <stdio.h>\n"
              "c = '\\''; if (c) y = 1.5e3;\n"),
        (KindList{"int:keyword", "/* one:comment", "two \"not a string\":comment",
                  "three */:comment", "return:keyword", "0x1F:number", "char:keyword",
                  "\"/* not a comment */\":string", "// but this is:comment", "#include:preproc",
                  "<stdio.h>:string", "'\\'':string", "if:keyword", "1.5e3:number"}));
}

TEST(Syntax, otherLanguagesKnowTheirCommentsStringsAndKeywords) {
    struct Case {
        SyntaxLanguage language;
        std::string text;
        KindList kinds;
    };
    // Points that are easy to lose: Pascal's doubled quote gives two adjoining strings, 'it' and
    // 's'; BASIC's "remark" must not be taken for REM; in the shell a # inside quotes or inside a
    // word, as in x#y, starts no comment; and an assembler number may end in h.
    const Case cases[] = {
        {SyntaxLanguage::Pascal,
         "BEGIN { one\ntwo } x := 'it''s'; (* a *) End.\n",
         {"BEGIN:keyword", "{ one:comment", "two }:comment", "'it':string", "'s':string",
          "(* a *):comment", "End:keyword"}},
        {SyntaxLanguage::Basic,
         "10 PRINT \"HI\" ' note\n20 REM all of it\nremark = 1\n",
         {"10:number", "PRINT:keyword", "\"HI\":string", "' note:comment", "20:number",
          "REM all of it:comment", "1:number"}},
        {SyntaxLanguage::Shell,
         "if [ \"$a#b\" ]; then echo x#y # note\nfi\n",
         {"if:keyword", "\"$a#b\":string", "then:keyword", "# note:comment", "fi:keyword"}},
        {SyntaxLanguage::Python,
         "def f():\n    \"\"\"doc\n    # not\"\"\" # yes\n",
         {"def:keyword", "\"\"\"doc:string", "    # not\"\"\":string", "# yes:comment"}},
        {SyntaxLanguage::Assembler,
         "start: mov ax, 0FFh ; load\n  db 'a;b'\n",
         {"0FFh:number", "; load:comment", "'a;b':string"}},
        {SyntaxLanguage::Plain, "int x; /* no colour */\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Kinds(c.language, c.text), c.kinds) << c.text;
}

// What the languages carry from one line to the next, and what ends where the language says.
struct CarriedCase {
    // Printed when a check fails, to tell the cases apart.
    const char* name;
    SyntaxLanguage language;
    std::string text;
    KindList kinds;
    // Compared with the state after the first line in the checkpoint test; the plain colouring
    // test does not look at it.
    bool carried = true;  // whether the first line leaves something open
};

const std::vector<CarriedCase>& CarriedCases() {
    // Built on the first call and kept. In the here-document cases the terminator line itself
    // gives no token, so "EOF" is missing from the expected list. With "cat <<A <<-B" the first
    // "B" is still body text, because A is being read; after the line "A" the second body runs to
    // "\tB", whose tab <<- ignores.
    static const std::vector<CarriedCase> cases = {
        {"C: a // comment ending in a backslash goes on",
         SyntaxLanguage::C,
         "// note \\\nstill note \\\nand this\nint x;\n",
         {"// note \\:comment", "still note \\:comment", "and this:comment", "int:keyword"}},
        {"C: a string continued by backslash-newline",
         SyntaxLanguage::C,
         "char* s = \"one \\\ntwo\"; int y;\n",
         {"char:keyword", "\"one \\:string", "two\":string", "int:keyword"}},
        {"C: a character literal continued by backslash-newline",
         SyntaxLanguage::C,
         "c = 'a\\\n'; int z;\n",
         {"'a\\:string", "':string", "int:keyword"}},
        {"C: an unclosed string without a backslash ends with its line",
         SyntaxLanguage::C,
         "s = \"open\nint a;\n",
         {"\"open:string", "int:keyword"},
         false},
        {"C++: a raw string ends only at its own delimiter",
         SyntaxLanguage::C,
         "auto s = R\"x(one )\" // not\ntwo)x\"; int w;\n",
         {"auto:keyword", "R\"x(one )\" // not:string", "two)x\":string", "int:keyword"}},
        {"C++: a raw string with a prefix, closed on its line",
         SyntaxLanguage::C,
         "f(u8R\"--(a)\" b)--\"); int v;\n",
         {"u8R\"--(a)\" b)--\":string", "int:keyword"},
         false},
        {"C: a line closing a comment and then holding # is lexed once",
         SyntaxLanguage::C,
         "/* a\n#a '*/ /* x\nint inside;\n*/ int out;\n",
         {"/* a:comment", "#a '*/:comment", "/* x:comment", "int inside;:comment", "*/:comment",
          "int:keyword"}},
        {"shell: a here-document's body is text up to its terminator",
         SyntaxLanguage::Shell,
         "cat <<EOF\nif # not \"x\nEOF\nfi\n",
         {"if # not \"x:string", "fi:keyword"}},
        {"shell: <<- takes the terminator after tabs, a quoted word the same",
         SyntaxLanguage::Shell,
         "cat <<-'END' > f\n\tdo $x\n\tEND\ndone\n",
         {"\tdo $x:string", "done:keyword"}},
        {"shell: of several here-documents on one line the first is read first",
         SyntaxLanguage::Shell,
         "cat <<A <<-B\none\nB\nA\n\ttwo\n\tB\nfi\n",
         {"one:string", "B:string", "\ttwo:string", "fi:keyword"}},
        {"shell: a line that only looks like the terminator does not end it",
         SyntaxLanguage::Shell,
         "cat << \"STOP\"\n STOP\nSTOPPED\nSTOP\nfi\n",
         {" STOP:string", "STOPPED:string", "fi:keyword"}},
        {"shell: a double-quoted string spans lines",
         SyntaxLanguage::Shell,
         "echo \"one\nif two\" then\n",
         {"\"one:string", "if two\":string", "then:keyword"}},
        {"shell: a shift and a here-string are no here-documents",
         SyntaxLanguage::Shell,
         "x=$((1 << y)) # shift\ncat <<<\"w\"\nif\n",
         {"1:number", "# shift:comment", "\"w\":string", "if:keyword"},
         false},
        {"Python: a string continued by a trailing backslash",
         SyntaxLanguage::Python,
         "s = 'one \\\ntwo' if x\n",
         {"'one \\:string", "two':string", "if:keyword"}},
        {"Python: an escaped backslash at the end closes nothing",
         SyntaxLanguage::Python,
         "s = 'a\\\\\nif x\n",
         {"'a\\\\:string", "if:keyword"},
         false},
        {"Python: an unclosed ''' is a string from its opening line on",
         SyntaxLanguage::Python,
         "x = '''open\nmore\n",
         {"'''open:string", "more:string"}},
        {"Pascal: no backslash escapes, 'C:\\' ends at its quote",
         SyntaxLanguage::Pascal,
         "s := 'C:\\'; if x then\n",
         {"'C:\\':string", "if:keyword", "then:keyword"},
         false},
    };
    return cases;
}

TEST(Syntax, constructsGoOnAcrossLinesAndEndWhereTheLanguageEndsThem) {
    for (const CarriedCase& c : CarriedCases())
        EXPECT_EQ(Kinds(c.language, c.text), c.kinds) << c.name;
}

TEST(SyntaxCheckpoints, carryEveryOpenConstructAcrossACheckpoint) {
    // Each case placed so that what its first line leaves open crosses line 1024, where the
    // default checkpoints are kept.
    for (const CarriedCase& c : CarriedCases()) {
        const tarnwick::TextLines lines =
            tarnwick::SplitMemberLines(std::string(1023, '\n') + c.text);
        // sequential[i] is the state before line i, so there is one entry more than lines, the
        // last being the state after the text. Entry 0 is the default state, with nothing open.
        std::vector<LineState> sequential(lines.size() + 1);
        std::vector<std::vector<tarnwick::SyntaxToken>> tokens(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            sequential[i + 1] =
                tarnwick::ColourLine(c.language, lines[i], sequential[i], tokens[i]);
        for (std::size_t line = 1023; line < lines.size(); ++line) {
            // New for each line asked, so no answer can lean on checkpoints left by an earlier
            // question.
            tarnwick::SyntaxCheckpoints checkpoints(c.language);
            const LineState state = checkpoints.StateAt(lines, line);
            EXPECT_EQ(state, sequential[line]) << c.name << ", line " << line;
            std::vector<tarnwick::SyntaxToken> again;
            // Equal states could still both lack something; lexing the line again from the state
            // found must also give the same tokens as the run from the top.
            tarnwick::ColourLine(c.language, lines[line], state, again);
            EXPECT_EQ(again, tokens[line]) << c.name << ", line " << line;
        }
        EXPECT_EQ(sequential[1024] != LineState{}, c.carried) << c.name;
    }
}

TEST(Syntax, theLanguageComesFromTheExtension) {
    struct Case {
        const char* name;
        SyntaxLanguage language;
    };
    // The extension counts in upper and lower case alike, headers and C++ sources go with C, and a
    // name with an unknown extension, none, or no characters at all is Plain.
    for (const Case& c :
         {Case{"QSORT.C", SyntaxLanguage::C}, Case{"list.h", SyntaxLanguage::C},
          Case{"TREE.CPP", SyntaxLanguage::C}, Case{"BOOT.ASM", SyntaxLanguage::Assembler},
          Case{"UNIT1.PAS", SyntaxLanguage::Pascal}, Case{"GAME.BAS", SyntaxLanguage::Basic},
          Case{"build.sh", SyntaxLanguage::Shell}, Case{"tool.py", SyntaxLanguage::Python},
          Case{"README.TXT", SyntaxLanguage::Plain}, Case{"MAKEFILE", SyntaxLanguage::Plain},
          Case{"", SyntaxLanguage::Plain}})
        EXPECT_EQ(tarnwick::LanguageOfName(c.name), c.language) << c.name;
}

TEST(SyntaxCheckpoints, giveEveryLinesStateAndScanFromTheNearestCheckpointOnly) {
    // Random lines of code, comments opening and closing across lines.
    std::mt19937 random(5);
    const char* const pieces[] = {"x = 1;", "/* open", "close */", "\"s /* \"", "// c", "y"};
    std::string text;
    for (int i = 0; i < 5000; ++i) text += std::string(pieces[random() % 6]) + "\n";
    const tarnwick::TextLines lines = tarnwick::SplitMemberLines(text);
    std::vector<LineState> sequential(lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<tarnwick::SyntaxToken> tokens;
        sequential[i + 1] =
            tarnwick::ColourLine(SyntaxLanguage::C, lines[i], sequential[i], tokens);
    }

    // A checkpoint spacing of 64 lines instead of the default.
    tarnwick::SyntaxCheckpoints far(SyntaxLanguage::C, 64);
    EXPECT_EQ(far.StateAt(lines, 4990), sequential[4990]);
    // linesScanned() is a running total, so the cost of one question is the difference before and
    // after it. The first one may read from the top, plus at most one spacing.
    const std::size_t first = far.linesScanned();
    EXPECT_LE(first, 4990u + 64);
    // Near a line already reached, or above it, a state costs at most a checkpoint's lines and
    // the lines from it: never a scan from the top.
    for (std::size_t line : {4995u, 4000u, 10u, 4999u}) {
        const std::size_t before = far.linesScanned();
        EXPECT_EQ(far.StateAt(lines, line), sequential[line]) << line;
        EXPECT_LT(far.linesScanned() - before, 2 * 64u) << line;
    }
    tarnwick::SyntaxCheckpoints each(SyntaxLanguage::C, 7);
    // 13 and 7 share no factor, so the lines asked for fall at all distances from a multiple of 7.
    // The bound may include lines.size(), as sequential also has the state after the last line.
    for (std::size_t line = 0; line <= lines.size(); line += 13)
        ASSERT_EQ(each.StateAt(lines, line), sequential[line]) << line;
}

}  // namespace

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
    static const char* const kNames[] = {"keyword", "comment", "string", "number", "preproc"};
    const tarnwick::TextLines lines = tarnwick::SplitMemberLines(text);
    std::vector<std::string> out;
    LineState state = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<tarnwick::SyntaxToken> tokens;
        state = tarnwick::ColourLine(language, lines[i], state, tokens);
        for (const auto& token : tokens)
            out.push_back(std::string(lines[i].substr(token.start, token.length)) + ":" +
                          kNames[static_cast<int>(token.kind)]);
    }
    return out;
}

using KindList = std::vector<std::string>;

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

TEST(Syntax, theLanguageComesFromTheExtension) {
    struct Case {
        const char* name;
        SyntaxLanguage language;
    };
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

    tarnwick::SyntaxCheckpoints far(SyntaxLanguage::C, 64);
    EXPECT_EQ(far.StateAt(lines, 4990), sequential[4990]);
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
    for (std::size_t line = 0; line <= lines.size(); line += 13)
        ASSERT_EQ(each.StateAt(lines, line), sequential[line]) << line;
}

}  // namespace

// The colouring's lexer: on any text in any language, every line's tokens are in order, do not
// overlap and lie inside the line, and the state a line starts with is the same whether it is
// found by lexing from the top or from checkpoints at any spacing.

#include <string>
#include <vector>

#include "core/viewer/member_lines.h"
#include "core/viewer/syntax.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnwick_fuzz::InputReader input(tarnwick_fuzz::Bytes(data, size));
    // Every language but plain text, which has no tokens.
    const auto language = static_cast<tarnwick::SyntaxLanguage>(1 + input.Byte() % 6);
    const std::size_t spacing = 1 + input.Byte() % 9;
    const tarnwick::TextLines lines = tarnwick::SplitMemberLines(std::string(input.Rest()));

    std::vector<tarnwick::LineState> states(lines.size() + 1);
    std::vector<std::vector<tarnwick::SyntaxToken>> tokens(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        states[i + 1] = tarnwick::ColourLine(language, lines[i], states[i], tokens[i]);
        std::size_t end = 0;
        for (const tarnwick::SyntaxToken& token : tokens[i]) {
            FUZZ_CHECK(token.length > 0);
            FUZZ_CHECK(token.start >= end);
            FUZZ_CHECK(token.start + token.length <= lines[i].size());
            end = token.start + token.length;
        }
    }

    // Checkpoints at two spacings, asked in an order that fills them unevenly: each line's
    // state and, lexed from it, its tokens are those of the pass from the top.
    tarnwick::SyntaxCheckpoints near(language, spacing);
    tarnwick::SyntaxCheckpoints far(language, spacing * 7 + 3);
    for (std::size_t k = 0; k <= lines.size(); ++k) {
        const std::size_t line = (k * 5 + spacing) % (lines.size() + 1);
        const tarnwick::LineState state = near.StateAt(lines, line);
        FUZZ_CHECK(state == states[line]);
        FUZZ_CHECK(far.StateAt(lines, line) == states[line]);
        if (line < lines.size()) {
            std::vector<tarnwick::SyntaxToken> again;
            FUZZ_CHECK(tarnwick::ColourLine(language, lines[line], state, again) ==
                       states[line + 1]);
            FUZZ_CHECK(again == tokens[line]);
        }
    }
    return 0;
}

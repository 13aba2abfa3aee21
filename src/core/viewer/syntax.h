#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/text_lines.h"

namespace tarnwick {

// Syntax colouring of the source languages a collection holds, line by line.
//
// A small lexer of our own: it knows comments, strings, numbers, keywords and (C) preprocessor
// lines, which is what makes source readable at a glance; it does not parse. A line is
// coloured from the state left open at its start (a block comment, a Python triple-quoted
// string, a string or comment continued by a backslash, a C++ raw string, a shell
// here-document), so any line can be coloured alone once that state is known.

enum class SyntaxLanguage : std::uint8_t { Plain, C, Assembler, Pascal, Basic, Shell, Python };

// By the member's extension, case ignored: .c .h .cpp .cc .cxx .hpp .hxx .hh -> C;
// .asm .s .a86 .mac -> Assembler; .pas .pp .dpr .inc -> Pascal; .bas .bi -> Basic;
// .sh .bash .ksh -> Shell; .py -> Python; anything else is plain text (no colouring).
SyntaxLanguage LanguageOfName(std::string_view memberName);

enum class TokenKind : std::uint8_t { Keyword, Comment, String, Number, Preprocessor };

struct SyntaxToken {
    std::size_t start;
    std::size_t length;
    TokenKind kind;
    bool operator==(const SyntaxToken&) const = default;
};

// What a line leaves open for the next one: which construct (0 for nothing) and, for a raw
// string or a here-document, the text that closes it.
struct LineState {
    std::uint8_t open = 0;
    std::string closing;

    LineState() = default;
    LineState(std::uint8_t openConstruct, std::string closingText = {})  // NOLINT: 0 is nothing
        : open(openConstruct), closing(std::move(closingText)) {}
    bool operator==(const LineState&) const = default;
};

// Appends the tokens of `line` to `tokens` (bytes not in a token are plain text) and returns
// the state at the next line's start.
LineState ColourLine(SyntaxLanguage language, std::string_view line, const LineState& state,
                     std::vector<SyntaxToken>& tokens);

// The states at line starts, found from checkpoints: the state is kept at every `spacing`-th
// line as the lines are first passed, so the state of any line costs a scan of at most
// `spacing` lines once the checkpoints below it exist, and a checkpoint is never computed
// twice. The lines must stay the same while it is used.
class SyntaxCheckpoints {
public:
    explicit SyntaxCheckpoints(SyntaxLanguage language, std::size_t spacing = 1024)
        : language_(language), spacing_(spacing) {}

    SyntaxLanguage language() const { return language_; }
    // The state at the start of line `line` of `lines`.
    LineState StateAt(const TextLines& lines, std::size_t line);
    // Lines lexed so far to answer StateAt, for tests of the cost.
    std::size_t linesScanned() const { return scanned_; }

private:
    SyntaxLanguage language_;
    std::size_t spacing_;
    std::vector<LineState> checkpoints_{0};  // the state at line k * spacing_
    std::size_t scanned_ = 0;
    std::vector<SyntaxToken> scratch_;
};

}  // namespace tarnwick

/*
 * Lexes source text line by line into tokens for colouring, carrying from one line to the next
 * just a LineState: which construct is open and, where its end is not fixed, the text that closes
 * it. LanguageOfName picks the language from a name's extension, and ColourLine runs a fresh
 * LineLexer over one line. That lexer first finishes what the line before left open, then tries
 * comment, string, here-document, number and word at each position. The state returned for a line
 * has to be handed in with the next, so SyntaxCheckpoints stores states at intervals to let a
 * reader start far down a text.
 */
#include "core/viewer/syntax.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/common/char_class.h"

namespace tarnwick {
namespace {

// The constructs a line may leave open.
enum : std::uint8_t {
    // Has to be what a default LineState holds: hereDoc_ starts out that way and is returned as it
    // is when the line starts no here-document.
    kNothingOpen = 0,
    kInCComment = 1,      // /* ... */
    kInBraceComment = 2,  // Pascal { ... }
    kInParenComment = 3,  // Pascal (* ... *)
    kInTripleSingle = 4,  // Python ''' ... '''
    kInTripleDouble = 5,  // Python """ ... """
    kInLineComment = 6,   // C // ... ending in a backslash
    kInDoubleQuoted = 7,  // "...: C or Python continued by a backslash, shell across lines
    kInSingleQuoted = 8,  // '...: the same
    kInRawString = 9,     // C++ R"delim( ... )delim", closing: )delim"
    kInHereDoc = 10,      // shell <<WORD body, closing: WORD
    kInHereDocTabs = 11,  // shell <<-WORD body: the terminator may follow tabs
};

// Until asks this for the constructs it lexes, of which the triple-quoted and raw strings take the
// default. Quoted strings and here-document bodies emit String directly.
TokenKind KindOfOpen(std::uint8_t open) {
    switch (open) {
        case kInCComment:
        case kInBraceComment:
        case kInParenComment:
        case kInLineComment:
            return TokenKind::Comment;
        default:
            return TokenKind::String;
    }
}

constexpr std::string_view kCKeywords[] = {"alignas",
                                           "alignof",
                                           "asm",
                                           "auto",
                                           "bool",
                                           "break",
                                           "case",
                                           "catch",
                                           "char",
                                           "class",
                                           "const",
                                           "constexpr",
                                           "const_cast",
                                           "continue",
                                           "decltype",
                                           "default",
                                           "delete",
                                           "do",
                                           "double",
                                           "dynamic_cast",
                                           "else",
                                           "enum",
                                           "explicit",
                                           "extern",
                                           "false",
                                           "far",
                                           "float",
                                           "for",
                                           "friend",
                                           "goto",
                                           "huge",
                                           "if",
                                           "inline",
                                           "int",
                                           "long",
                                           "mutable",
                                           "namespace",
                                           "near",
                                           "new",
                                           "noexcept",
                                           "nullptr",
                                           "operator",
                                           "private",
                                           "protected",
                                           "public",
                                           "register",
                                           "reinterpret_cast",
                                           "return",
                                           "short",
                                           "signed",
                                           "sizeof",
                                           "static",
                                           "static_assert",
                                           "static_cast",
                                           "struct",
                                           "switch",
                                           "template",
                                           "this",
                                           "throw",
                                           "true",
                                           "try",
                                           "typedef",
                                           "typename",
                                           "union",
                                           "unsigned",
                                           "using",
                                           "virtual",
                                           "void",
                                           "volatile",
                                           "while"};
// Entries here and in kBasicKeywords have to be lower case, since IsKeyword lowers the word before
// comparing. The C, shell and Python lists are matched byte for byte, so Python's `False` is a
// keyword and `false` is not.
constexpr std::string_view kPascalKeywords[] = {
    "and",    "array",     "asm",      "begin",       "boolean",    "byte",
    "case",   "char",      "const",    "constructor", "destructor", "div",
    "do",     "downto",    "else",     "end",         "false",      "file",
    "for",    "forward",   "function", "goto",        "if",         "implementation",
    "in",     "inline",    "integer",  "interface",   "label",      "longint",
    "mod",    "nil",       "not",      "object",      "of",         "or",
    "packed", "procedure", "program",  "real",        "record",     "repeat",
    "set",    "shl",       "shr",      "string",      "then",       "to",
    "true",   "type",      "unit",     "until",       "uses",       "var",
    "while",  "with",      "word",     "xor"};
constexpr std::string_view kBasicKeywords[] = {
    "and",     "as",     "call",     "case",   "close",  "common", "const",  "data",
    "declare", "def",    "defint",   "dim",    "do",     "else",   "elseif", "end",
    "exit",    "for",    "function", "get",    "gosub",  "goto",   "if",     "input",
    "integer", "let",    "line",     "long",   "loop",   "mod",    "next",   "not",
    "on",      "open",   "or",       "print",  "put",    "read",   "redim",  "restore",
    "resume",  "return", "select",   "shared", "single", "static", "step",   "string",
    "sub",     "then",   "to",       "type",   "until",  "wend",   "while",  "xor"};
constexpr std::string_view kShellKeywords[] = {
    "case",     "do",     "done", "elif",     "else", "esac",  "exit",
    "export",   "fi",     "for",  "function", "if",   "in",    "local",
    "readonly", "return", "set",  "shift",    "then", "until", "while"};
constexpr std::string_view kPythonKeywords[] = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

template <std::size_t N>
bool InList(const std::string_view (&list)[N], std::string_view word) {
    // A scan from the front, so the lists need no order. kCKeywords is not in byte order
    // (`constexpr` stands before `const_cast`), so a binary search could miss words.
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

std::string Lower(std::string_view word) {
    std::string out(word);
    // Changes A to Z and nothing else, whatever the locale, so UTF-8 bytes pass through and the
    // length stays the same.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsKeyword(SyntaxLanguage language, std::string_view word) {
    switch (language) {
        case SyntaxLanguage::C:
            return InList(kCKeywords, word);
        case SyntaxLanguage::Pascal:
            return InList(kPascalKeywords, Lower(word));
        case SyntaxLanguage::Basic:
            return InList(kBasicKeywords, Lower(word));
        case SyntaxLanguage::Shell:
            return InList(kShellKeywords, word);
        case SyntaxLanguage::Python:
            return InList(kPythonKeywords, word);
        // Assembler gets comments, strings and numbers but no keywords. Plain does not get this
        // far: ColourLine returns before lexing it.
        case SyntaxLanguage::Assembler:
        case SyntaxLanguage::Plain:
            return false;
    }
    return false;
}

bool IsWordStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsWordByte(unsigned char c) {
    return IsAlnumByte(c) || c == '_';
}

// Lexes a single line: i_ is the next byte to look at, and every branch of Run's loop has to move
// it forward or the loop would not end. Tokens are appended from left to right without
// overlapping; names, blanks and operators get none. Nothing resets i_, lexed_ and hereDoc_, so
// each line needs an object of its own.
class LineLexer {
public:
    LineLexer(SyntaxLanguage language, std::string_view line, std::vector<SyntaxToken>& tokens)
        : language_(language), line_(line), tokens_(tokens) {}

    LineState Run(const LineState& state) {
        // The open construct has first claim on the line, or its text would be read as code. If it
        // runs to the end, its state is the result; if it closes, the loop below goes on right
        // after the closer.
        if (state.open != kNothingOpen) {
            LineState left = CloseOpenConstruct(state);
            if (left.open != kNothingOpen) return left;
        }
        // A directive only where the line starts with nothing open: after a comment closed on
        // it, a # is lexed as the rest of the line is.
        if (language_ == SyntaxLanguage::C && i_ == 0) Preprocessor();
        // Comments are tried before words because BASIC's REM looks like one, and Word would step
        // over it as a name.
        while (i_ < line_.size()) {
            const auto c = static_cast<unsigned char>(line_[i_]);
            if (LineState left; Comment(left)) {
                if (left.open != kNothingOpen) return left;
                // Goes on rather than returning: after `cat <<A # note` the comment leaves nothing
                // open, yet hereDoc_ still has to be returned below.
                continue;
            }
            if (LineState left; String(c, left)) {
                if (left.open != kNothingOpen) return left;
                continue;
            }
            if (language_ == SyntaxLanguage::Shell && At("<<")) {
                HereDocOperator();
                continue;
            }
            // In Pascal a `$` begins a number when a letter or digit follows, as in $FF; otherwise
            // it is skipped below like an operator.
            if (IsDigit(c) || (c == '$' && language_ == SyntaxLanguage::Pascal && HexAfter())) {
                Number();
                continue;
            }
            if (IsWordStart(c)) {
                Word();
                continue;
            }
            ++i_;
        }
        // A here-document's body begins on the next line.
        return hereDoc_;
    }

private:
    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    bool At(std::string_view text) const { return line_.substr(i_, text.size()) == text; }
    bool HexAfter() const {
        return i_ + 1 < line_.size() && IsAlnumByte(static_cast<unsigned char>(line_[i_ + 1]));
    }
    bool EndsInBackslash() const { return !line_.empty() && line_.back() == '\\'; }
    void Emit(std::size_t start, std::size_t end, TokenKind kind) {
        // An empty line inside an open comment comes here with start == end and adds no token.
        if (end <= start) return;
        tokens_.push_back({start, end - start, kind});
        lexed_ = end;
    }
    // A comment from i_ to the end of the line; in C a final backslash carries it on.
    LineState ToEnd() {
        Emit(i_, line_.size(), TokenKind::Comment);
        i_ = line_.size();
        // The next line then comes back here through CloseOpenConstruct, so the comment runs on
        // for as long as lines end in a backslash.
        if (language_ == SyntaxLanguage::C && EndsInBackslash()) return kInLineComment;
        return kNothingOpen;
    }
    // From `start` up to and including `close`, or to the end with `open` left open.
    LineState Until(std::size_t start, std::size_t from, std::string_view close,
                    const LineState& open) {
        const std::size_t end = line_.find(close, from);
        if (end == std::string_view::npos) {
            Emit(start, line_.size(), KindOfOpen(open.open));
            i_ = line_.size();
            return open;
        }
        Emit(start, end + close.size(), KindOfOpen(open.open));
        i_ = end + close.size();
        return kNothingOpen;
    }
    // A quoted string from `start`, its body from `from` up to the closing `quote`, backslash
    // escapes taken where `escapes`. Unclosed, it stays open (`open`) where the language
    // carries it on: shell strings always, C and Python strings when a backslash ends the line.
    LineState Quoted(std::size_t start, std::size_t from, char quote, bool escapes,
                     std::uint8_t open) {
        std::size_t k = from;
        bool escapedEnd = false;
        while (k < line_.size() && line_[k] != quote) {
            if (escapes && line_[k] == '\\') {
                // Steps over the escaped byte, so the inner quote of "a\"b" does not end the
                // string. A backslash as the last byte takes k to line_.size() + 1, which the min
                // below cuts back.
                ++k;
                escapedEnd = k == line_.size();
            }
            ++k;
        }
        const std::size_t end = std::min(line_.size(), k + 1);
        Emit(start, end, TokenKind::String);
        i_ = end;
        // Here k stands on the closing quote; from here down the string is unclosed.
        if (k < line_.size()) return kNothingOpen;
        switch (language_) {
            case SyntaxLanguage::Shell:
                return open;
            case SyntaxLanguage::C:
                // Every backslash before a line end joins the lines, escaped or not.
                return EndsInBackslash() ? open : std::uint8_t{kNothingOpen};
            case SyntaxLanguage::Python:
                // Two backslashes at the end are one escaped backslash: escapedEnd is false and
                // the Python string ends, while a C string ending the same way stays open.
                return escapedEnd ? open : std::uint8_t{kNothingOpen};
            default:
                // Pascal, BASIC and assembler strings end with their line, so a stray quote
                // colours no more than the rest of that line.
                return kNothingOpen;
        }
    }

    // Ends the construct left open by the line before: nothing open after it, or what stays
    // open when it runs to the line's end.
    LineState CloseOpenConstruct(const LineState& state) {
        // Both offsets are 0 because the opener was on an earlier line: the token starts at the
        // first byte, and the closer may stand there too.
        switch (state.open) {
            case kInCComment:
                return Until(0, 0, "*/", state);
            case kInBraceComment:
                return Until(0, 0, "}", state);
            case kInParenComment:
                return Until(0, 0, "*)", state);
            case kInTripleSingle:
                return Until(0, 0, "'''", state);
            case kInTripleDouble:
                return Until(0, 0, "\"\"\"", state);
            case kInRawString:
                // RawString stored the whole closer, so with the delimiter `x` a plain )" inside
                // the text does not end it.
                return Until(0, 0, state.closing, state);
            case kInLineComment:
                return ToEnd();
            case kInDoubleQuoted:
            case kInSingleQuoted: {
                const char quote = state.open == kInDoubleQuoted ? '"' : '\'';
                // A shell single-quoted string knows no escapes.
                const bool escapes = !(language_ == SyntaxLanguage::Shell && quote == '\'');
                // Handing state.open back in keeps the string waiting for the same quote over any
                // number of lines.
                return Quoted(0, 0, quote, escapes, state.open);
            }
            case kInHereDoc:
            case kInHereDocTabs: {
                // A copy, so that the tabs are dropped for the comparison alone; the token for a
                // body line still covers them.
                std::string_view line = line_;
                if (state.open == kInHereDocTabs)
                    while (!line.empty() && line.front() == '\t') line.remove_prefix(1);
                // Body or terminator, the line belongs wholly to the here-document, so nothing is
                // left for Run's loop.
                i_ = line_.size();
                // The terminator is the first word of `closing`; the here-documents started
                // after it on the same line follow, each as "\n", '-' for <<- or ' ', its word.
                const std::size_t next = state.closing.find('\n');
                if (line == std::string_view(state.closing).substr(0, next)) {
                    if (next == std::string::npos || next + 1 >= state.closing.size())
                        return kNothingOpen;
                    // With closing "A\n-B" and the line `A`, next is 1, the '-' at 2 picks
                    // kInHereDocTabs and substr(3) leaves "B", whose body starts on the following
                    // line.
                    return LineState(state.closing[next + 1] == '-' ? kInHereDocTabs : kInHereDoc,
                                     state.closing.substr(next + 2));
                }
                Emit(0, line_.size(), TokenKind::String);
                return state;
            }
            default:
                return kNothingOpen;
        }
    }

    void Preprocessor() {
        std::size_t k = 0;
        while (k < line_.size() && (line_[k] == ' ' || line_[k] == '\t')) ++k;
        // No directive: i_ is still 0, and Run lexes the line from its start.
        if (k >= line_.size() || line_[k] != '#') return;
        std::size_t end = k + 1;
        while (end < line_.size() && (line_[end] == ' ' || line_[end] == '\t')) ++end;
        while (end < line_.size() && IsWordByte(static_cast<unsigned char>(line_[end]))) ++end;
        // One token from the # through the directive's name, blanks between them included. Moving
        // i_ past it keeps Word from marking the `if` of `#if` as a keyword.
        Emit(k, end, TokenKind::Preprocessor);
        i_ = end;
        // #include <name>: the name reads as a string.
        std::size_t name = end;
        while (name < line_.size() && line_[name] == ' ') ++name;
        // Taken whole so that `<new>` does not show `new` as a keyword. With no > on the line, i_
        // stays after the directive and the rest is lexed as code; a name in double quotes is left
        // to String.
        if (name < line_.size() && line_[name] == '<') {
            const std::size_t close = line_.find('>', name);
            if (close != std::string_view::npos) {
                Emit(name, close + 1, TokenKind::String);
                i_ = close + 1;
            }
        }
    }

    // Whether a comment starts at i_; if so it is lexed, and `left` says what stays open.
    bool Comment(LineState& left) {
        // `left` is set only when a comment was found, so it means nothing after a false.
        switch (language_) {
            case SyntaxLanguage::C:
                if (At("//")) return Lexed(left, ToEnd());
                if (At("/*")) return Lexed(left, Until(i_, i_ + 2, "*/", kInCComment));
                return false;
            case SyntaxLanguage::Pascal:
                if (At("//")) return Lexed(left, ToEnd());
                if (At("{")) return Lexed(left, Until(i_, i_ + 1, "}", kInBraceComment));
                if (At("(*")) return Lexed(left, Until(i_, i_ + 2, "*)", kInParenComment));
                return false;
            case SyntaxLanguage::Assembler:
                return At(";") && Lexed(left, ToEnd());
            case SyntaxLanguage::Basic:
                if (At("'")) return Lexed(left, ToEnd());
                // REM has to be a word of its own, in any case: `REM x` and a lone `rem` are
                // comments, `remark` is not.
                if ((i_ == 0 || !IsWordByte(static_cast<unsigned char>(line_[i_ - 1]))) &&
                    Lower(line_.substr(i_, 3)) == "rem" &&
                    (i_ + 3 >= line_.size() ||
                     !IsWordByte(static_cast<unsigned char>(line_[i_ + 3]))))
                    return Lexed(left, ToEnd());
                return false;
            case SyntaxLanguage::Shell:
                // A # begins a comment only where a word could begin.
                if (At("#") && (i_ == 0 || line_[i_ - 1] == ' ' || line_[i_ - 1] == '\t' ||
                                line_[i_ - 1] == ';'))
                    return Lexed(left, ToEnd());
                return false;
            case SyntaxLanguage::Python:
                return At("#") && Lexed(left, ToEnd());
            case SyntaxLanguage::Plain:
                return false;
        }
        return false;
    }
    static bool Lexed(LineState& left, LineState state) {
        // By now the argument has been evaluated, so the text is lexed and i_ has moved. Returning
        // true lets a caller lex and report in one statement.
        left = std::move(state);
        return true;
    }

    // The C++ raw string prefix (R, u8R, uR, UR, LR) that ends just before i_, a word of its
    // own and in no token yet; 0 when there is none.
    std::size_t RawPrefixLength() const {
        // Word has already stepped over the prefix without giving it a token, as it is no keyword,
        // so it is looked for backwards from the quote.
        for (std::string_view prefix : {"u8R", "uR", "UR", "LR", "R"}) {
            if (i_ < prefix.size()) continue;
            const std::size_t at = i_ - prefix.size();
            if (line_.substr(at, prefix.size()) != prefix) continue;
            // lexed_ keeps tokens from overlapping: in `1.R"(` the R already belongs to the
            // number. The word test turns down an R that ends a longer name, as in `FOOR"(`.
            if (at < lexed_ || (at > 0 && IsWordByte(static_cast<unsigned char>(line_[at - 1]))))
                continue;
            return prefix.size();
        }
        return 0;
    }

    // R"delim( ... )delim" ends only at its own delimiter, on this line or a later one.
    bool RawString(LineState& left) {
        constexpr std::size_t kLongestDelimiter = 16;
        const std::size_t prefix = RawPrefixLength();
        if (prefix == 0) return false;
        // i_ is on the quote. In `R"x(a)x"` it is 1 and the ( is at 3, so the delimiter is `x`,
        // the closer is `)x"`, and the token covers bytes 0 to 7.
        const std::size_t open = line_.find('(', i_ + 1);
        if (open == std::string_view::npos || open - i_ - 1 > kLongestDelimiter) return false;
        const std::string_view delimiter = line_.substr(i_ + 1, open - i_ - 1);
        // Such a delimiter, like one that is too long or has no ( on this line, makes it no raw
        // string: after false, String lexes an ordinary one, escapes and all.
        for (const char d : delimiter)
            if (d == ' ' || d == ')' || d == '\\' || d == '\t' || d == '"') return false;
        std::string close = ")";
        close.append(delimiter).append("\"");
        const std::size_t start = i_ - prefix;
        return Lexed(left, Until(start, open + 1, close, LineState(kInRawString, close)));
    }

    // Whether a string starts at i_; if so it is lexed, and `left` says what stays open.
    bool String(unsigned char c, LineState& left) {
        if (c != '"' && c != '\'') return false;
        if (language_ == SyntaxLanguage::Basic && c == '\'') return false;
        if (language_ == SyntaxLanguage::Python) {
            // Triple quotes have to be tried first, as Quoted would read ''' as an empty string
            // and the start of another.
            if (At("'''")) return Lexed(left, Until(i_, i_ + 3, "'''", kInTripleSingle));
            if (At("\"\"\"")) return Lexed(left, Until(i_, i_ + 3, "\"\"\"", kInTripleDouble));
        }
        if (language_ == SyntaxLanguage::C && c == '"' && RawString(left)) return true;
        // Backslash escapes in C, shell (not between single quotes) and Python; Pascal and
        // BASIC double the quote, which reads the same as two strings side by side.
        const bool escapes = language_ == SyntaxLanguage::C ||
                             language_ == SyntaxLanguage::Python ||
                             (language_ == SyntaxLanguage::Shell && c == '"');
        return Lexed(left, Quoted(i_, i_ + 1, static_cast<char>(c), escapes,
                                  c == '"' ? kInDoubleQuoted : kInSingleQuoted));
    }

    // <<WORD, <<-WORD, <<'WORD', <<"WORD", <<\WORD: the body from the next line up to the line
    // that is WORD (for <<-, after tabs). A here-string (<<<) and a shift inside (( )) are
    // neither.
    void HereDocOperator() {
        const std::size_t at = i_;
        // Moved before any return, so that Run's loop gets on even when this is no here-document.
        i_ += 2;
        if (At("<")) {
            ++i_;
            return;
        }
        std::size_t depth = 0;
        // Counts the (( still open to the left: `$(( 1 << 2 ))` has depth 1 at the <<, while `$((
        // x )) <<A` is back at 0. Skipping a pair's second byte makes `(((` count once, and
        // testing depth > 0 keeps the unsigned count from wrapping.
        for (std::size_t k = 0; k + 1 < at; ++k) {
            if (line_.substr(k, 2) == "((") {
                ++depth;
                ++k;
            } else if (line_.substr(k, 2) == "))" && depth > 0) {
                --depth;
                ++k;
            }
        }
        if (depth > 0) return;
        const bool tabs = At("-");
        if (tabs) ++i_;
        while (i_ < line_.size() && (line_[i_] == ' ' || line_[i_] == '\t')) ++i_;
        std::string word;
        std::size_t k = i_;
        if (k < line_.size() && (line_[k] == '\'' || line_[k] == '"')) {
            const std::size_t close = line_.find(line_[k], k + 1);
            // i_ is still on the opening quote, so String takes it next and leaves a shell string
            // open.
            if (close == std::string_view::npos) return;
            word = line_.substr(k + 1, close - k - 1);
            k = close + 1;
        } else {
            if (k < line_.size() && line_[k] == '\\') ++k;
            // What cannot begin a word, such as the digit in `<<2`, is left for Run to lex.
            if (k >= line_.size() || !IsWordStart(static_cast<unsigned char>(line_[k]))) return;
            while (k < line_.size() && (IsWordByte(static_cast<unsigned char>(line_[k])) ||
                                        line_[k] == '-' || line_[k] == '.'))
                word += line_[k++];
        }
        // Past the word, which gets no token; otherwise `<<done` would show a keyword.
        i_ = k;
        // Of several on one line, the first one's body comes first, the others' after it.
        if (word.empty()) return;
        // The first word sets the kind that is open, and later ones are queued with their own
        // mark: `cat <<A <<-B` gives kInHereDoc with closing "A\n-B", which CloseOpenConstruct
        // takes apart line by line.
        if (hereDoc_.open == kNothingOpen)
            hereDoc_ = LineState(tabs ? kInHereDocTabs : kInHereDoc, std::move(word));
        else
            hereDoc_.closing += '\n' + std::string(1, tabs ? '-' : ' ') + word;
    }

    void Number() {
        // A number's letters, digits and points: 0x1F, 1.5e3, 0FFh, $FF.
        std::size_t end = i_ + 1;
        // Run has already accepted the first byte, which may be a `$` that this loop would refuse.
        // Taking letters keeps the `x1F` of 0x1F from being lexed as a word.
        while (end < line_.size() &&
               (IsWordByte(static_cast<unsigned char>(line_[end])) || line_[end] == '.'))
            ++end;
        Emit(i_, end, TokenKind::Number);
        i_ = end;
    }

    void Word() {
        std::size_t end = i_ + 1;
        while (end < line_.size() && IsWordByte(static_cast<unsigned char>(line_[end]))) ++end;
        // The whole word is compared, and stepped over whether it is a keyword or not, so `iffy`
        // does not show an `if`.
        if (IsKeyword(language_, line_.substr(i_, end - i_))) Emit(i_, end, TokenKind::Keyword);
        i_ = end;
    }

    SyntaxLanguage language_;
    std::string_view line_;
    std::vector<SyntaxToken>& tokens_;
    std::size_t i_ = 0;
    std::size_t lexed_ = 0;  // the end of the last token
    // The here-documents started on this line, in order; Run's result when the loop reaches the
    // line's end.
    LineState hereDoc_;
};

}  // namespace

SyntaxLanguage LanguageOfName(std::string_view memberName) {
    // The last dot decides, in any case: `a.tar.SH` is shell. A name ending in a dot, or with its
    // last dot in a directory (`x.c/readme`), gives an extension the table does not have, and so
    // Plain.
    const std::size_t dot = memberName.rfind('.');
    if (dot == std::string_view::npos) return SyntaxLanguage::Plain;
    const std::string extension = Lower(memberName.substr(dot + 1));
    struct Entry {
        std::string_view extension;
        SyntaxLanguage language;
    };
    static constexpr Entry kByExtension[] = {
        {"c", SyntaxLanguage::C},           {"h", SyntaxLanguage::C},
        {"cpp", SyntaxLanguage::C},         {"cc", SyntaxLanguage::C},
        {"cxx", SyntaxLanguage::C},         {"hpp", SyntaxLanguage::C},
        {"hxx", SyntaxLanguage::C},         {"hh", SyntaxLanguage::C},
        {"asm", SyntaxLanguage::Assembler}, {"s", SyntaxLanguage::Assembler},
        {"a86", SyntaxLanguage::Assembler}, {"mac", SyntaxLanguage::Assembler},
        {"pas", SyntaxLanguage::Pascal},    {"pp", SyntaxLanguage::Pascal},
        {"dpr", SyntaxLanguage::Pascal},    {"inc", SyntaxLanguage::Pascal},
        {"bas", SyntaxLanguage::Basic},     {"bi", SyntaxLanguage::Basic},
        {"sh", SyntaxLanguage::Shell},      {"bash", SyntaxLanguage::Shell},
        {"ksh", SyntaxLanguage::Shell},     {"py", SyntaxLanguage::Python},
    };
    for (const Entry& entry : kByExtension)
        if (entry.extension == extension) return entry.language;
    return SyntaxLanguage::Plain;
}

LineState ColourLine(SyntaxLanguage language, std::string_view line, const LineState& state,
                     std::vector<SyntaxToken>& tokens) {
    if (language == SyntaxLanguage::Plain) return kNothingOpen;
    // Tokens are appended to what the vector holds, so a caller that wants one line's tokens
    // clears it first.
    return LineLexer(language, line, tokens).Run(state);
}

LineState SyntaxCheckpoints::StateAt(const TextLines& lines, std::size_t line) {
    // lines.size() itself is a valid line here and gives the state after the last one; larger
    // numbers are cut to it.
    line = std::min(line, lines.size());
    const std::size_t wanted = line / spacing_;
    // Fill the checkpoints up to the one at or below the line, each from the one before.
    while (checkpoints_.size() <= wanted) {
        const std::size_t from = (checkpoints_.size() - 1) * spacing_;
        LineState state = checkpoints_.back();
        for (std::size_t k = from; k < from + spacing_ && k < lines.size(); ++k) {
            // Just the state is wanted here, so each line's tokens are dropped; clearing also
            // keeps scratch_ from growing with the text.
            scratch_.clear();
            state = ColourLine(language_, lines[k], state, scratch_);
            ++scanned_;
        }
        // Later calls reuse this without looking at the text again, so the same object has to be
        // given the same lines each time.
        checkpoints_.push_back(state);
    }
    LineState state = checkpoints_[wanted];
    // At most spacing_ - 1 lines, however far down the line is. These states are not stored, so
    // asking again lexes them again.
    for (std::size_t k = wanted * spacing_; k < line; ++k) {
        scratch_.clear();
        state = ColourLine(language_, lines[k], state, scratch_);
        ++scanned_;
    }
    return state;
}

}  // namespace tarnwick

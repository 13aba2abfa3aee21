#include "core/viewer/syntax.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/common/char_class.h"

namespace tarnwick {
namespace {

// The states a line may leave open.
enum : LineState {
    kNothingOpen = 0,
    kInCComment = 1,      // /* ... */
    kInBraceComment = 2,  // Pascal { ... }
    kInParenComment = 3,  // Pascal (* ... *)
    kInTripleSingle = 4,  // Python ''' ... '''
    kInTripleDouble = 5,  // Python """ ... """
};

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
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

std::string Lower(std::string_view word) {
    std::string out(word);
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

class LineLexer {
public:
    LineLexer(SyntaxLanguage language, std::string_view line, std::vector<SyntaxToken>& tokens)
        : language_(language), line_(line), tokens_(tokens) {}

    LineState Run(LineState state) {
        if (state != kNothingOpen && !CloseOpenConstruct(state)) return state;
        if (language_ == SyntaxLanguage::C) Preprocessor();
        while (i_ < line_.size()) {
            const auto c = static_cast<unsigned char>(line_[i_]);
            if (const LineState left = Comment(); left != kNoComment) {
                if (left != kNothingOpen) return left;
                continue;
            }
            if (const LineState left = String(c); left != kNoString) {
                if (left != kNothingOpen) return left;
                continue;
            }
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
        return kNothingOpen;
    }

private:
    static constexpr LineState kNoComment = 0xFF;  // no comment starts here
    static constexpr LineState kNoString = 0xFE;

    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    bool At(std::string_view text) const { return line_.substr(i_, text.size()) == text; }
    bool HexAfter() const {
        return i_ + 1 < line_.size() && IsAlnumByte(static_cast<unsigned char>(line_[i_ + 1]));
    }
    void Emit(std::size_t start, std::size_t end, TokenKind kind) {
        if (end > start) tokens_.push_back({start, end - start, kind});
    }
    // A comment from i_ to the end of the line.
    LineState ToEnd() {
        Emit(i_, line_.size(), TokenKind::Comment);
        i_ = line_.size();
        return kNothingOpen;
    }
    // A comment from `start` up to and including `close`, or to the end with `open` left open.
    LineState Until(std::size_t start, std::size_t from, std::string_view close, LineState open) {
        const std::size_t end = line_.find(close, from);
        if (end == std::string_view::npos) {
            Emit(start, line_.size(),
                 open >= kInTripleSingle ? TokenKind::String : TokenKind::Comment);
            i_ = line_.size();
            return open;
        }
        Emit(start, end + close.size(),
             open >= kInTripleSingle ? TokenKind::String : TokenKind::Comment);
        i_ = end + close.size();
        return kNothingOpen;
    }

    // Ends the construct left open by the line before; false when it stays open all line.
    bool CloseOpenConstruct(LineState state) {
        std::string_view close;
        switch (state) {
            case kInCComment:
                close = "*/";
                break;
            case kInBraceComment:
                close = "}";
                break;
            case kInParenComment:
                close = "*)";
                break;
            case kInTripleSingle:
                close = "'''";
                break;
            case kInTripleDouble:
                close = "\"\"\"";
                break;
            default:
                return true;
        }
        return Until(0, 0, close, state) == kNothingOpen;
    }

    void Preprocessor() {
        std::size_t k = 0;
        while (k < line_.size() && (line_[k] == ' ' || line_[k] == '\t')) ++k;
        if (k >= line_.size() || line_[k] != '#') return;
        std::size_t end = k + 1;
        while (end < line_.size() && (line_[end] == ' ' || line_[end] == '\t')) ++end;
        while (end < line_.size() && IsWordByte(static_cast<unsigned char>(line_[end]))) ++end;
        Emit(k, end, TokenKind::Preprocessor);
        i_ = end;
        // #include <name>: the name reads as a string.
        std::size_t name = end;
        while (name < line_.size() && line_[name] == ' ') ++name;
        if (name < line_.size() && line_[name] == '<') {
            const std::size_t close = line_.find('>', name);
            if (close != std::string_view::npos) {
                Emit(name, close + 1, TokenKind::String);
                i_ = close + 1;
            }
        }
    }

    LineState Comment() {
        switch (language_) {
            case SyntaxLanguage::C:
                if (At("//")) return ToEnd();
                if (At("/*")) return Until(i_, i_ + 2, "*/", kInCComment);
                return kNoComment;
            case SyntaxLanguage::Pascal:
                if (At("//")) return ToEnd();
                if (At("{")) return Until(i_, i_ + 1, "}", kInBraceComment);
                if (At("(*")) return Until(i_, i_ + 2, "*)", kInParenComment);
                return kNoComment;
            case SyntaxLanguage::Assembler:
                return At(";") ? ToEnd() : kNoComment;
            case SyntaxLanguage::Basic:
                if (At("'")) return ToEnd();
                if ((i_ == 0 || !IsWordByte(static_cast<unsigned char>(line_[i_ - 1]))) &&
                    Lower(line_.substr(i_, 3)) == "rem" &&
                    (i_ + 3 >= line_.size() ||
                     !IsWordByte(static_cast<unsigned char>(line_[i_ + 3]))))
                    return ToEnd();
                return kNoComment;
            case SyntaxLanguage::Shell:
                // A # begins a comment only where a word could begin.
                if (At("#") && (i_ == 0 || line_[i_ - 1] == ' ' || line_[i_ - 1] == '\t' ||
                                line_[i_ - 1] == ';'))
                    return ToEnd();
                return kNoComment;
            case SyntaxLanguage::Python:
                return At("#") ? ToEnd() : kNoComment;
            case SyntaxLanguage::Plain:
                return kNoComment;
        }
        return kNoComment;
    }

    LineState String(unsigned char c) {
        if (c != '"' && c != '\'') return kNoString;
        if (language_ == SyntaxLanguage::Basic && c == '\'') return kNoString;
        if (language_ == SyntaxLanguage::Python) {
            if (At("'''")) return Until(i_, i_ + 3, "'''", kInTripleSingle);
            if (At("\"\"\"")) return Until(i_, i_ + 3, "\"\"\"", kInTripleDouble);
        }
        // Backslash escapes in C, shell and Python; Pascal and BASIC double the quote, which
        // reads the same as two strings side by side.
        const bool escapes = language_ == SyntaxLanguage::C || language_ == SyntaxLanguage::Shell ||
                             language_ == SyntaxLanguage::Python;
        std::size_t k = i_ + 1;
        while (k < line_.size() && static_cast<unsigned char>(line_[k]) != c) {
            if (escapes && line_[k] == '\\') ++k;
            ++k;
        }
        const std::size_t end = std::min(line_.size(), k + 1);
        Emit(i_, end, TokenKind::String);
        i_ = end;
        return kNothingOpen;
    }

    void Number() {
        // A number's letters, digits and points: 0x1F, 1.5e3, 0FFh, $FF.
        std::size_t end = i_ + 1;
        while (end < line_.size() &&
               (IsWordByte(static_cast<unsigned char>(line_[end])) || line_[end] == '.'))
            ++end;
        Emit(i_, end, TokenKind::Number);
        i_ = end;
    }

    void Word() {
        std::size_t end = i_ + 1;
        while (end < line_.size() && IsWordByte(static_cast<unsigned char>(line_[end]))) ++end;
        if (IsKeyword(language_, line_.substr(i_, end - i_))) Emit(i_, end, TokenKind::Keyword);
        i_ = end;
    }

    SyntaxLanguage language_;
    std::string_view line_;
    std::vector<SyntaxToken>& tokens_;
    std::size_t i_ = 0;
};

}  // namespace

SyntaxLanguage LanguageOfName(std::string_view memberName) {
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

LineState ColourLine(SyntaxLanguage language, std::string_view line, LineState state,
                     std::vector<SyntaxToken>& tokens) {
    if (language == SyntaxLanguage::Plain) return kNothingOpen;
    return LineLexer(language, line, tokens).Run(state);
}

LineState SyntaxCheckpoints::StateAt(const TextLines& lines, std::size_t line) {
    line = std::min(line, lines.size());
    const std::size_t wanted = line / spacing_;
    // Fill the checkpoints up to the one at or below the line, each from the one before.
    while (checkpoints_.size() <= wanted) {
        const std::size_t from = (checkpoints_.size() - 1) * spacing_;
        LineState state = checkpoints_.back();
        for (std::size_t k = from; k < from + spacing_ && k < lines.size(); ++k) {
            scratch_.clear();
            state = ColourLine(language_, lines[k], state, scratch_);
            ++scanned_;
        }
        checkpoints_.push_back(state);
    }
    LineState state = checkpoints_[wanted];
    for (std::size_t k = wanted * spacing_; k < line; ++k) {
        scratch_.clear();
        state = ColourLine(language_, lines[k], state, scratch_);
        ++scanned_;
    }
    return state;
}

}  // namespace tarnwick

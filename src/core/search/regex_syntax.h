#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Rewriting a regular expression (RE2 syntax) into the forms the regex search compiles.
// Internal to core/search. Every function takes a pattern that RE2 has already accepted: on
// anything else the result is unspecified (but still a string).

namespace tarnwick::search_detail {

struct RegexRewrite {
    // ASCII letters match both cases and nothing else folds: "a" -> "[aA]", "[x-z]" ->
    // "[x-zX-Z]", "[[:upper:]]" -> "[[:upper:][:lower:]]". RE2's own case folding is Unicode's
    // (it would match "k" with U+212A KELVIN SIGN and, in Latin-1, 0xE9 with 0xC9), where the
    // fixed-text search folds the 26 ASCII letters only. The pattern's own flags turn this on
    // and off for the rest of their group ("(?i)", "(?-i:...)") and are taken out of it, so
    // that RE2 never folds by itself; this is where folding starts.
    bool foldAscii = false;
    // The zero-width assertions (^ $ \A \z \b \B) become "(?:)": the result matches wherever
    // the pattern does and more, also where lines are not what RE2 takes for lines.
    bool dropAssertions = false;
    // The pattern's bytes are Latin-1 (one byte a character), not UTF-8.
    bool latin1 = false;
};

// The pattern under `how`; \Q...\E runs are always written out as escaped characters, so
// that the result can stand inside a group beside other patterns.
//   ("max_[0-9]+", fold)   -> "[mM][aA][xX]_[0-9]+"
//   ("^a\\b", drop)        -> "(?:)a(?:)"
//   ("\\Qa.b", -)          -> "a\\x{2E}b"
std::string RewriteRegex(std::string_view pattern, const RegexRewrite& how);

// For finding the literals every match holds without losing their case (RE2's literal
// search folds A-Z): the pattern, read as Latin-1, with each ASCII capital as a literal
// written as the byte 0xE0 + (c - 'A'), which RE2 keeps as it is. None where a class range
// runs across the capitals' edge. Every function above keeps its meaning for the rest.
std::optional<std::string> CapitalsAsLatin1(std::string_view pattern);

// The pattern that matches exactly `text` (bytes, cut at its first NUL).
//   "a.b" -> "a\\x{2E}b"
std::string EscapeRegexLiteral(std::string_view text);

// The pattern written for lines that are not valid UTF-8: each non-ASCII character of the
// (valid UTF-8) pattern replaced by its Windows-1252 byte, for RE2's Latin-1 mode; none when
// a character has no Windows-1252 byte.
std::optional<std::string> RegexForWindows1252(std::string_view utf8Pattern);

// The byte offset of the '(' at which groups nest deeper than `most`, or npos. Escapes and
// classes are passed over, as in any pattern RE2 would read.
//   ("((a))", 1) -> 1
std::size_t GroupNestedDeeperThan(std::string_view pattern, std::size_t most);
// The index of the ']' that closes the character class opened by the '[' at `open` (a ']'
// right after the '[' or '[^', and those of POSIX classes like [:alpha:], are inside it), or
// the pattern's size when none does.
std::size_t ClassEnd(std::string_view pattern, std::size_t open);

// The bytes a pattern matches when it is plain text: characters, escaped punctuation, \Q...\E
// and ASCII written as \x escapes; none when it holds anything else (an operator, a class, a
// flag, another escape) or is empty. Such a pattern is searched as fixed text.
//   "a\\.b" -> "a.b"     "a.b" -> none
std::optional<std::string> PlainTextOfRegex(std::string_view pattern);

}  // namespace tarnwick::search_detail

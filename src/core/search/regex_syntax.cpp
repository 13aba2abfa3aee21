/*
 * Reads regular-expression text without compiling it and writes altered forms of it: case folding
 * limited to ASCII letters, assertions dropped, capitals moved to other bytes, a Windows-1252
 * form, fixed text escaped. Rewriter makes one pass from left to right; its handlers share one
 * read position and one output string, and each leaves the position just past what it took. The
 * folding in force is kept beside them and restored as groups close. The functions after it are
 * separate scans of the same syntax, so the ones that look for groups or classes must skip escapes
 * and quoted runs themselves. Those that can refuse a pattern return nullopt.
 */
#include "core/search/regex_syntax.h"

#include <cstdint>
#include <vector>

#include "core/common/windows_1252.h"

namespace tarnwick::search_detail {
namespace {

bool IsAsciiLetter(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Needs a character that passed IsHexDigit. Digits sort before letters in ASCII, so one comparison
// tells them apart, and 0x20 lowers a capital: 'B' becomes 'b', which gives 11.
std::uint32_t HexValue(char c) {
    return c <= '9' ? static_cast<std::uint32_t>(c - '0')
                    : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
}

// Writes at least two digits and at most six, so values must fit in 24 bits: '-' gives \x{2D} and
// a line feed \x{0A}. The braces end the number, so a hex digit that follows in the pattern cannot
// be read as part of it.
std::string HexEscape(std::uint32_t c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "\\x{";
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const std::uint32_t digit = (c >> shift) & 0xF;
        // Leading zeros are skipped only above the last two digits.
        if (digit == 0 && !started && shift > 4) continue;
        started = true;
        out += kDigits[digit];
    }
    out += '}';
    return out;
}

// One character or class of a pattern, as written, with its character value when it has
// one: kNoValue for a class escape (\d, \pL), a value from 0x80 on for any non-ASCII one.
struct Piece {
    std::string_view text;
    std::uint32_t value;
};
constexpr std::uint32_t kNoValue = 0xFFFFFFFF;

// Keeps a view of the pattern, whose text must outlive the object. The object serves for one pass:
// faithful() means something only once Run has finished.
class Rewriter {
public:
    Rewriter(std::string_view pattern, const RegexRewrite& how, bool capitals = false)
        : p_(pattern), how_(how), capitals_(capitals), fold_(how.foldAscii) {}

    // With capitals: false when a class range crosses the capitals' edge.
    bool faithful() const { return faithful_; }

    // Outside takes at least one byte per call, so the loop ends. The output is moved out, so a
    // second call would return nothing useful.
    std::string Run() {
        while (i_ < p_.size()) Outside();
        return std::move(out_);
    }

private:
    // Tests the bounds first, so handlers can look ahead at the end of the pattern and simply get
    // false.
    bool At(char c, std::size_t ahead = 0) const {
        return i_ + ahead < p_.size() && p_[i_ + ahead] == c;
    }

    // The bytes of the character at i_: one in Latin-1 or for ASCII, else the UTF-8 sequence.
    std::size_t CharLength() const {
        const auto lead = static_cast<unsigned char>(p_[i_]);
        // A continuation byte with no lead before it counts as one character, so the position
        // still moves on.
        if (how_.latin1 || lead < 0xC0) return 1;
        std::size_t n = 1;
        while (i_ + n < p_.size() && (static_cast<unsigned char>(p_[i_ + n]) & 0xC0) == 0x80) ++n;
        return n;
    }

    // An escape that stands for one character (\x41, \x{41}, \101, \n, \.): its value, and i_
    // moved past it; or a class escape (\d, \pL) with kNoValue. i_ is at the backslash.
    Piece Escape() {
        const std::size_t start = i_;
        ++i_;
        // A lone backslash at the end of the pattern is passed on as it was written.
        if (i_ >= p_.size()) return {p_.substr(start), kNoValue};
        const char c = p_[i_++];
        std::uint32_t value = kNoValue;
        if (c == 'x') {
            value = 0;
            if (At('{')) {
                ++i_;
                while (i_ < p_.size() && IsHexDigit(p_[i_]))
                    value = value * 16 + HexValue(p_[i_++]);
                if (At('}')) ++i_;
            } else {
                // Without braces at most two digits belong to the escape: \x414 is 'A' followed by
                // a literal 4.
                for (int k = 0; k < 2 && i_ < p_.size() && IsHexDigit(p_[i_]); ++k)
                    value = value * 16 + HexValue(p_[i_++]);
            }
        } else if (c >= '0' && c <= '7') {
            // Up to three octal digits in all: \101 is 1*64 + 0*8 + 1 = 65, 'A'.
            value = static_cast<std::uint32_t>(c - '0');
            for (int k = 0; k < 2 && i_ < p_.size() && p_[i_] >= '0' && p_[i_] <= '7'; ++k)
                value = value * 8 + static_cast<std::uint32_t>(p_[i_++] - '0');
        } else if (c == 'p' || c == 'P') {
            if (At('{')) {
                while (i_ < p_.size() && p_[i_] != '}') ++i_;
                if (i_ < p_.size()) ++i_;
            } else if (i_ < p_.size()) {
                // A one-character class name such as the L of \pL is stepped over whole, so that
                // it is not read afterwards as a literal and folded.
                i_ += CharLength();
            }
        } else if (c == 'a') {
            value = 0x07;
        } else if (c == 'f') {
            value = 0x0C;
        } else if (c == 't') {
            value = 0x09;
        } else if (c == 'n') {
            value = 0x0A;
        } else if (c == 'r') {
            value = 0x0D;
        } else if (c == 'v') {
            value = 0x0B;
        } else if (!IsAsciiLetter(static_cast<unsigned char>(c)) &&
                   static_cast<unsigned char>(c) < 0x80) {
            value = static_cast<unsigned char>(c);  // an escaped punctuation mark or digit
        }
        return {p_.substr(start, i_ - start), value};
    }

    // Writes the letter as a two-character class, 'k' as [kK]. That is a single item, so a
    // repetition after it still applies to the whole, and it cannot match the Kelvin sign as
    // Unicode folding of 'k' would.
    void Letter(std::uint32_t c) {
        const char lower = static_cast<char>(c | 0x20);
        out_ += '[';
        out_ += lower;
        out_ += static_cast<char>(lower - 'a' + 'A');
        out_ += ']';
    }

    static bool IsCapital(std::uint32_t c) { return c >= 'A' && c <= 'Z'; }
    // Maps 'A'..'Z' to the single bytes 0xE0..0xF9. Such a byte alone is not valid UTF-8, so the
    // result has to be read one byte per character.
    static char CapitalByte(std::uint32_t c) { return static_cast<char>(0xE0 + (c - 'A')); }

    // A literal character outside a class, folded when it is an ASCII letter.
    void Literal(const Piece& piece) {
        // The capitals' mapping comes before folding. A value of kNoValue fails both tests, so a
        // class escape is copied as written, while \x41 under folding becomes [aA].
        if (capitals_ && IsCapital(piece.value))
            out_ += CapitalByte(piece.value);
        else if (fold_ && IsAsciiLetter(piece.value))
            Letter(piece.value);
        else
            out_ += piece.text;
    }

    void Outside() {
        const char c = p_[i_];
        if (c == '\\') {
            // Has to be tested before Escape, which would take \Q for a class escape and leave the
            // quoted text to be read as syntax.
            if (At('Q', 1)) return Quoted();
            const char next = i_ + 1 < p_.size() ? p_[i_ + 1] : '\0';
            if (next == 'A' || next == 'z' || next == 'b' || next == 'B') {
                // An empty group takes the assertion's place so that a repetition after it keeps
                // its own operand: with nothing there, "a^*" would turn into "a*".
                out_ += how_.dropAssertions ? std::string_view("(?:)") : p_.substr(i_, 2);
                i_ += 2;
                return;
            }
            return Literal(Escape());
        }
        if (c == '[') return Class();
        if (c == '(' && At('?', 1)) return GroupHead();
        if (c == '(') {
            // Remembers the folding in force outside the group; the bracket itself is copied
            // further down like any other character. A ')' without an open group leaves the
            // folding alone.
            folds_.push_back(fold_);
        } else if (c == ')' && !folds_.empty()) {
            fold_ = folds_.back();  // a flag set inside a group ends with it
            folds_.pop_back();
        }
        if (c == '^' || c == '$') {
            out_ += how_.dropAssertions ? std::string_view("(?:)") : p_.substr(i_, 1);
            ++i_;
            return;
        }
        // Operators arrive here as well. They are not letters, so Literal copies them unchanged.
        const std::size_t n = CharLength();
        // For a UTF-8 sequence this is the lead byte, not the code point: enough to show that the
        // character is not ASCII, and the text carries the rest.
        const auto value = static_cast<unsigned char>(c);
        Literal({p_.substr(i_, n), value});
        i_ += n;
    }

    // \Q...\E (or to the end): each character as a literal of its own.
    void Quoted() {
        i_ += 2;
        // Inside the run only \E has a meaning; any other backslash is a literal one. Marks are
        // written as hex escapes because the quotes are dropped: "\Qa.b\E" becomes "a\x{2E}b", or
        // "[aA]\x{2E}[bB]" under folding.
        while (i_ < p_.size() && !(At('\\') && At('E', 1))) {
            const std::size_t n = CharLength();
            const auto c = static_cast<unsigned char>(p_[i_]);
            if (c >= 0x80)
                out_ += p_.substr(i_, n);
            else if (capitals_ && IsCapital(c))
                out_ += CapitalByte(c);
            else if (fold_ && IsAsciiLetter(c))
                Letter(c);
            else if ((c >= '0' && c <= '9') || IsAsciiLetter(c))
                out_ += static_cast<char>(c);
            else
                out_ += HexEscape(c);
            i_ += n;
        }
        // Steps over \E; a run that reached the end of the pattern has none.
        if (i_ < p_.size()) i_ += 2;
    }

    // "(?P<name>" is copied whole. A flag group is copied without its 'i', which sets the
    // folding of the rest of the enclosing group ("(?i)") or of its own ("(?-i:"): RE2 would
    // fold by Unicode's rule.
    void GroupHead() {
        const std::size_t start = i_;
        i_ += 2;
        if (At('P')) {
            while (i_ < p_.size() && p_[i_] != '>') ++i_;
            // The name is copied without folding, since its letters are not text to match. The
            // group still pushes the folding, to pair with its ')'.
            if (i_ < p_.size()) ++i_;
            out_ += p_.substr(start, i_ - start);
            folds_.push_back(fold_);
            return;
        }
        std::string on;
        std::string off;
        bool negated = false;
        // Starts from the folding in force, so a group that does not mention 'i', such as "(?s)",
        // leaves it as it is.
        bool fold = fold_;
        for (; i_ < p_.size() && p_[i_] != ')' && p_[i_] != ':'; ++i_) {
            const char flag = p_[i_];
            if (flag == '-')
                negated = true;
            else if (flag == 'i')
                fold = !negated;
            else
                (negated ? off : on) += flag;
        }
        const bool group = At(':');
        if (i_ < p_.size()) ++i_;
        // Rebuilt from the flags other than 'i': "(?is-m:" gives "(?s-m:", and "(?i:" gives "(?:".
        std::string flags = on;
        if (!off.empty()) flags += "-" + off;
        if (group) {
            // Only the form with ':' opens a group with a ')' of its own to come. "(?i)" is
            // already complete and must push nothing, or the next ')' would restore the wrong
            // folding.
            folds_.push_back(fold_);
            out_ += flags.empty() ? std::string("(?:") : "(?" + flags + ":";
        } else {
            out_ += flags.empty() ? std::string("(?:)") : "(?" + flags + ")";
        }
        // Set after the push, so that the saved value is the one from outside the group.
        fold_ = fold;
    }

    // A class item: a POSIX class, an escape or one character.
    Piece ClassPiece() {
        if (At('[') && At(':', 1)) {
            const std::size_t close = p_.find(":]", i_ + 2);
            // With no ":]" further on, the '[' is an ordinary character of the class.
            if (close != std::string_view::npos) {
                const Piece piece{p_.substr(i_, close + 2 - i_), kNoValue};
                i_ = close + 2;
                return piece;
            }
        }
        if (At('\\')) return Escape();
        const std::size_t n = CharLength();
        const Piece piece{p_.substr(i_, n), static_cast<unsigned char>(p_[i_])};
        i_ += n;
        return piece;
    }

    // A class item written so that it cannot join its neighbours into a range by accident:
    // '-' and ']' escaped.
    void ClassItem(const Piece& piece) {
        if (capitals_ && IsCapital(piece.value))
            out_ += CapitalByte(piece.value);
        else if (piece.value == '-' || piece.value == ']' || piece.value == '[' ||
                 piece.value == '^')
            out_ += HexEscape(piece.value);
        else
            out_ += piece.text;
    }

    void Class() {
        out_ += '[';
        ++i_;
        if (At('^')) {
            out_ += '^';
            ++i_;
        }
        // Collected while the items are written, because the other case of each can be added only
        // after the last of them.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // the ASCII ones
        std::vector<std::string_view> posix;
        bool first = true;
        // A ']' in first place is a member of the class, not its end: "[]a]" holds ']' and 'a'.
        while (i_ < p_.size() && (first || !At(']'))) {
            first = false;
            const Piece low = ClassPiece();
            if (low.value == kNoValue) {
                out_ += low.text;
                if (low.text.size() > 2 && low.text[0] == '[') posix.push_back(low.text);
                continue;
            }
            std::uint32_t high = low.value;
            ClassItem(low);
            // A '-' just before the closing bracket is a member, not a range: "[a-]" comes out as
            // "[a\x{2D}]".
            if (At('-') && i_ + 1 < p_.size() && p_[i_ + 1] != ']') {
                ++i_;
                const Piece upper = ClassPiece();
                out_ += '-';
                ClassItem(upper);
                high = upper.value;
            }
            // A range is mapped by its ends: it must lie wholly inside the capitals or outside.
            if (capitals_ &&
                (IsCapital(low.value) != IsCapital(high) || (low.value < 'A' && high > 'Z')))
                faithful_ = false;
            // Only ASCII letters are folded, so the part of a range above 0x7F is cut off here;
            // the range already written keeps its full extent.
            if (low.value < 0x80) ranges.emplace_back(low.value, high < 0x80 ? high : 0x7F);
        }
        if (i_ < p_.size()) ++i_;  // the ']'
        if (fold_) {
            // Folding a class adds the other case of each letter in it, before any negation.
            for (const auto& [low, high] : ranges) {
                struct Letters {
                    std::uint32_t from, to;
                    int shift;
                };
                // Intersects the range with the capitals, then with the small letters, and writes
                // each part shifted to the other case. "[X-c]" meets the capitals in X-Z, adding
                // x-z, and the small letters in a-c, adding A-C.
                for (const Letters& letters : {Letters{'A', 'Z', 32}, Letters{'a', 'z', -32}}) {
                    const std::uint32_t from = letters.from, to = letters.to;
                    const int shift = letters.shift;
                    const std::uint32_t a = low > from ? low : from;
                    const std::uint32_t b = high < to ? high : to;
                    if (a > b) continue;
                    out_ += HexEscape(static_cast<std::uint32_t>(static_cast<int>(a) + shift));
                    out_ += '-';
                    out_ += HexEscape(static_cast<std::uint32_t>(static_cast<int>(b) + shift));
                }
            }
            // Of the POSIX names only upper and lower, plain or negated, need a partner for
            // folding. The others are left as they are.
            for (const std::string_view name : posix) {
                if (name == "[:upper:]") out_ += "[:lower:]";
                if (name == "[:lower:]") out_ += "[:upper:]";
                if (name == "[:^upper:]") out_ += "[:^lower:]";
                if (name == "[:^lower:]") out_ += "[:^upper:]";
            }
        }
        out_ += ']';
    }

    std::string_view p_;
    RegexRewrite how_;
    bool capitals_ = false;
    bool faithful_ = true;
    bool fold_ = false;
    // Used as a stack: an opening bracket pushes, its ')' pops.
    std::vector<bool> folds_;  // the folding outside each open group
    std::size_t i_ = 0;
    std::string out_;
};

// The bytes an escape at `at` (a backslash) stands for when it is an escaped punctuation mark,
// a tab or an ASCII \x escape; `at` moved past it.
std::optional<char> PlainEscape(std::string_view p, std::size_t& at) {
    if (at + 1 >= p.size()) return std::nullopt;
    const auto c = static_cast<unsigned char>(p[at + 1]);
    // Digits are refused, since \1 or \101 is not an escaped mark. On every refusal `at` stays
    // where it was.
    if (c < 0x80 && !IsAsciiLetter(c) && !(c >= '0' && c <= '9')) {
        at += 2;
        return static_cast<char>(c);
    }
    if (c == 't') {
        at += 2;
        return '\t';
    }
    if (c != 'x') return std::nullopt;
    std::size_t i = at + 2;
    std::uint32_t value = 0;
    if (i < p.size() && p[i] == '{') {
        std::size_t digits = 0;
        // Eight digits fill the 32-bit value exactly; with a ninth the closing brace is not found
        // and the escape is refused, so the value cannot overflow.
        for (++i; i < p.size() && IsHexDigit(p[i]) && digits < 8; ++i, ++digits)
            value = value * 16 + HexValue(p[i]);
        if (digits == 0 || i >= p.size() || p[i] != '}') return std::nullopt;
        ++i;
    } else {
        if (i + 2 > p.size() || !IsHexDigit(p[i]) || !IsHexDigit(p[i + 1])) return std::nullopt;
        value = HexValue(p[i]) * 16 + HexValue(p[i + 1]);
        i += 2;
    }
    // From 0x80 on an escape names a character, whose bytes depend on the line's form.
    if (value == 0 || value >= 0x80) return std::nullopt;
    at = i;
    return static_cast<char>(value);
}

}  // namespace

// Takes the index of a '[' and returns that of the ']' closing the class, or the pattern's size
// when none does. In "[[:alpha:]]" the inner name is jumped over as a whole, and the result is 10,
// the last bracket.
std::size_t ClassEnd(std::string_view pattern, std::size_t open) {
    std::size_t j = open + 1;
    if (j < pattern.size() && pattern[j] == '^') ++j;
    // A ']' in first place, after any '^', is a member and does not close the class.
    if (j < pattern.size() && pattern[j] == ']') ++j;
    for (; j < pattern.size() && pattern[j] != ']'; ++j) {
        if (pattern[j] == '\\')
            ++j;
        else if (pattern.substr(j, 2) == "[:")
            j = std::min(pattern.find(":]", j), pattern.size()) + 1;
    }
    return std::min(j, pattern.size());
}

// Returns the byte index of the first '(' that goes deeper than `most`, or npos: for "((a))" and 1
// it is 1. It loops with a counter instead of recursing, so its own stack use does not grow with
// the nesting.
std::size_t GroupNestedDeeperThan(std::string_view pattern, std::size_t most) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < pattern.size() && pattern[i + 1] == 'Q') {
                const std::size_t end = pattern.find("\\E", i + 2);
                // An unclosed \Q quotes the rest of the pattern, so no group can follow.
                if (end == std::string_view::npos) break;
                i = end + 1;
            } else {
                ++i;
            }
        } else if (c == '[') {
            i = ClassEnd(pattern, i);
        } else if (c == '(') {
            if (++depth > most) return i;
        } else if (c == ')' && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Gives the text a pattern stands for when it is nothing but literals: "a\.b" and "\Qa.b\E" both
// give "a.b". An operator, a class escape, a NUL or an empty result gives nullopt, and the pattern
// must then be treated as a regular expression.
std::optional<std::string> PlainTextOfRegex(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'Q') {
            const std::size_t end = std::min(pattern.find("\\E", i + 2), pattern.size());
            const std::string_view quoted = pattern.substr(i + 2, end - (i + 2));
            // The length is given explicitly because the set itself begins with a NUL.
            if (quoted.find_first_of(std::string_view("\0\\", 2)) != std::string_view::npos)
                return std::nullopt;
            out += quoted;
            i = std::min(end + 2, pattern.size());
        } else if (c == '\\') {
            const std::optional<char> escaped = PlainEscape(pattern, i);
            if (!escaped) return std::nullopt;
            out += *escaped;
        } else if (std::string_view(".^$|?*+()[]{}").find(c) != std::string_view::npos ||
                   c == '\0') {
            return std::nullopt;
        } else {
            out += c;
            ++i;
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string RewriteRegex(std::string_view pattern, const RegexRewrite& how) {
    return Rewriter(pattern, how).Run();
}

// Writes each literal capital as its byte from 0xE0 on: "Max" begins with 0xEC, since 'M' is 12
// after 'A'. Gives nullopt for a class range such as "[A-z]", whose mapped ends would no longer
// enclose the same characters.
std::optional<std::string> CapitalsAsLatin1(std::string_view pattern) {
    Rewriter rewriter(pattern, RegexRewrite{false, false, true}, true);
    // Must come before faithful() is asked, because the flag is cleared during the pass.
    std::string out = rewriter.Run();
    if (!rewriter.faithful()) return std::nullopt;
    return out;
}

// Escapes ASCII marks, spaces and control characters, so that none acts as an operator: "a.b"
// becomes "a\x{2E}b". Bytes from 0x80 on pass through, which keeps UTF-8 sequences whole. The text
// ends at its first NUL.
std::string EscapeRegexLiteral(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte >= '0' && byte <= '9') || IsAsciiLetter(byte))
            out += c;
        else
            out += HexEscape(byte);
    }
    return out;
}

// Expects valid UTF-8, as the sequence lengths are taken from the lead bytes without checking. A
// single character that Windows-1252 lacks makes the whole result nullopt.
std::optional<std::string> RegexForWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = s[i];
        const std::size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // Strips the length bits from the lead byte: for "é", C3 A9, the mask is 0x1F and leaves
        // 3, and 3 * 64 + 0x29 is 0xE9.
        if (extra > 0) c &= 0x3Fu >> extra;
        for (std::size_t k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (s[i + k] & 0x3Fu);
        i += extra + 1;
        const int byte = UnicodeToWindows1252(c);
        if (byte < 0) return std::nullopt;
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

}  // namespace tarnwick::search_detail

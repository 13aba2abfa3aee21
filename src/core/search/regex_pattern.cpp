#include "core/search/regex_pattern.h"

#include <re2/filtered_re2.h>
#include <re2/re2.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/search/byte_search.h"
#include "core/search/multi_literal.h"
#include "core/search/pattern_text.h"
#include "core/search/regex_syntax.h"
#include "core/search/test_hooks.h"

namespace tarnwick {
namespace {

using search_detail::RegexRewrite;

// The memory one compiled form may take: its program and its automaton's cache. A search
// whose cache fills falls back to a slower automaton, still linear in the line.
constexpr std::int64_t kMemoryBudget = std::int64_t{32} << 20;
// The memory a pattern's own program may take: a larger one is refused. RE2 stops compiling
// once the program outgrows it, so a refusal takes a few tens of milliseconds ("\pL{1000}"
// took 0.45 s and 154 MB to compile under the whole budget), while the patterns people write
// ("\pL{200}", ".{1000}", "[^\"]{0,1000}") stay well inside it.
constexpr std::int64_t kProgramBudget = std::int64_t{4} << 20;
constexpr int kPrefilterAtomLength = 3;
constexpr std::size_t kMostPrefilterAtoms = 8;

// Whole word: the byte before and the byte after an occurrence are not ASCII letters or
// digits. The bounds are consumed: RE2 has no look-around.
constexpr std::string_view kWordBoundBefore = "(?:^|[^0-9A-Za-z])";
constexpr std::string_view kWordBoundAfter = "(?:[^0-9A-Za-z]|$)";
// A search for the next occurrence starts at the byte before it, which is not the line's start.
constexpr std::string_view kWordBoundAfterStart = "[^0-9A-Za-z]";

thread_local std::size_t bytesScanned = 0;

// Every call into the automaton goes through here.
bool Search(const RE2& regex, std::string_view text, std::size_t start, std::size_t end,
            re2::StringPiece* groups, int count) {
    bytesScanned += end - start;
    return regex.Match(text, start, end, RE2::UNANCHORED, groups, count);
}

RE2::Options FormOptions(bool latin1, bool wholeText, std::int64_t budget = kMemoryBudget) {
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(budget);
    options.set_encoding(latin1 ? RE2::Options::EncodingLatin1 : RE2::Options::EncodingUTF8);
    // Cases fold by the rewrite (ASCII only), not by RE2 (Unicode's).
    options.set_case_sensitive(true);
    // A whole text is searched for candidates: no match may run across an LF.
    options.set_never_nl(wholeText);
    return options;
}

// A message is one line: line ends and other control bytes are written as escapes.
std::string OneLine(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string QuotedForMessage(std::string_view pattern) {
    return std::string("'").append(OneLine(pattern)).append("'");
}

// The '(' that no ')' closes (the outermost), or the ')' that closes none; npos when the
// parentheses pair up. Escapes and classes are passed over.
std::size_t UnpairedParenthesis(std::string_view pattern) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            ++i;
        } else if (c == '[') {
            i = search_detail::ClassEnd(pattern, i);
        } else if (c == '(') {
            open.push_back(i);
        } else if (c == ')') {
            if (open.empty()) return i;
            open.pop_back();
        }
    }
    return open.empty() ? std::string_view::npos : open.front();
}

// The position of byte `at` of a pattern in characters from 1.
std::size_t CharacterPosition(std::string_view pattern, std::size_t at, bool latin1) {
    if (latin1) return at + 1;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(pattern[i]) & 0xC0) != 0x80) ++characters;
    return characters + 1;
}

// Where RE2's complaint lies in the pattern, in characters from 1.
std::size_t ErrorPosition(std::string_view pattern, const RE2& compiled, bool latin1) {
    const std::string& argument = compiled.error_arg();
    std::size_t at = 0;
    const RE2::ErrorCode code = compiled.error_code();
    if ((code == RE2::ErrorMissingParen || code == RE2::ErrorUnexpectedParen) &&
        UnpairedParenthesis(pattern) != std::string_view::npos)
        at = UnpairedParenthesis(pattern);
    else if (code == RE2::ErrorMissingBracket && argument.size() <= pattern.size())
        at = pattern.size() - argument.size();  // the argument is the rest from the '['
    else if (compiled.error_code() == RE2::ErrorRepeatSize &&
             pattern.rfind(argument) != std::string_view::npos)
        at = pattern.rfind(argument);  // a nested repetition is judged at the outer one
    else if (const std::size_t found = pattern.find(argument); found != std::string_view::npos)
        at = found;
    return CharacterPosition(pattern, at, latin1);
}

Failure TooLarge(std::string_view pattern, std::int64_t budget) {
    return Failure{"regular expression " + QuotedForMessage(pattern) +
                   " is too large: its compiled form would take more than " +
                   std::to_string(budget >> 20) + " MB"};
}

// A pattern as each kind of line sees it, before the options are put around it.
struct Written {
    // (Strings and flags rather than optionals: GCC 12 warns wrongly of moved optionals.)
    std::string utf8;  // for valid UTF-8 lines
    bool hasUtf8 = false;
    std::string latin1;  // for every other line (all lines when bytes)
    bool hasLatin1 = false;
    bool emptyFixed = false;  // fixed text "": FindInLine's own rule, below
};

// The line form and the whole-text form of a set of alternatives.
struct Joined {
    std::string line;
    std::string next;  // with whole word: the line form for a search that starts after 0
    std::string text;
};

Joined Join(const std::vector<const Written*>& alternatives, bool useUtf8, bool wholeWord) {
    std::string inner;
    bool emptyFixed = false;
    for (const Written* written : alternatives) {
        if (written->emptyFixed) {
            emptyFixed = true;
            continue;
        }
        const std::string& text = useUtf8 ? written->utf8 : written->latin1;
        if (!inner.empty()) inner += '|';
        inner += "(?:" + text + ")";
    }
    Joined joined;
    if (!inner.empty() || !emptyFixed) {
        // Group 1 is what an occurrence marks.
        joined.line = wholeWord ? std::string(kWordBoundBefore) + "(" + inner + ")" +
                                      std::string(kWordBoundAfter)
                                : "(" + inner + ")";
        if (wholeWord)
            joined.next = std::string(kWordBoundAfterStart) + "(" + inner + ")" +
                          std::string(kWordBoundAfter);
        joined.text = inner;
    }
    if (emptyFixed) {
        // The empty fixed text matches at a line position that is not past the end (with
        // whole word: one whose byte and the byte before it are not letters or digits).
        // The rule is bytes': inside a UTF-8 character every byte but the first follows one
        // that is not a letter or digit, so any such character holds a place.
        const std::string inside = wholeWord && useUtf8 ? "|[^\\x{0}-\\x{7F}]" : "";
        const std::string empty =
            wholeWord ? std::string(kWordBoundBefore) + "[^0-9A-Za-z]" : std::string("(?s:.)");
        const auto either = [](std::string& alternatives, std::string_view one) {
            if (!alternatives.empty()) alternatives += '|';
            alternatives += one;
        };
        either(joined.line, empty + inside);
        if (wholeWord)
            either(joined.next, std::string(kWordBoundAfterStart) + "[^0-9A-Za-z]" + inside);
        either(joined.text, "(?s:.)");
    }
    return joined;
}

// Bytes that are rare in text and code, so that a literal holding one is worth looking for
// ahead of the automaton: a common pair ("th", "in") makes most lines candidates, each then
// searched by itself, which costs more than the automaton over the whole member (1.7-2.7 times
// on the benchmark's members). Capitals are also seen as the bytes CapitalsAsLatin1 makes.
bool IsRareByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    const char letter =
        byte >= 0xE0 && byte < 0xE0 + 26 ? static_cast<char>('A' + (byte - 0xE0)) : c;
    return std::string_view("qjzQJZ").find(letter) != std::string_view::npos;
}

// A literal of three bytes or more, or a shorter one with a rare byte, that every match of
// `pattern` holds (the longest such): each of the literals that one byte on gives is tried by
// asking which patterns could still match were it absent from a text.
std::optional<std::string> RequiredAtom(const std::string& pattern, const RE2::Options& options) {
    re2::FilteredRE2 filter(1);
    int id = 0;
    if (filter.Add(pattern, options, &id) != RE2::NoError) return std::nullopt;
    std::vector<std::string> atoms;
    filter.Compile(&atoms);
    std::optional<std::string> best;
    for (std::size_t a = 0; a < atoms.size(); ++a) {
        const std::string& atom = atoms[a];
        if (atom.size() < 3 && std::none_of(atom.begin(), atom.end(), IsRareByte)) continue;
        if (best && best->size() >= atom.size()) continue;
        std::vector<int> others;
        for (std::size_t b = 0; b < atoms.size(); ++b)
            if (b != a) others.push_back(static_cast<int>(b));
        std::vector<int> potential;
        filter.AllPotentials(others, &potential);
        if (std::find(potential.begin(), potential.end(), id) == potential.end()) best = atom;
    }
    return best;
}

// The literals of which every match of `pattern` holds one; none when there is no such short
// list. Lower case, unless `keepCase`: then as written.
std::vector<std::string> PrefilterAtoms(const std::string& pattern, bool keepCase) {
    // A pattern that is ASCII may still name other characters, some of which lower-case to
    // ASCII letters (U+212A KELVIN SIGN to 'k'): in Latin-1 such escapes do not compile, and
    // Unicode classes (\p) are not trusted at all.
    if (!IsAscii(pattern) || pattern.find("\\p") != std::string::npos ||
        pattern.find("\\P") != std::string::npos)
        return {};
    std::string searched = pattern;
    if (keepCase) {
        std::optional<std::string> capitals = search_detail::CapitalsAsLatin1(pattern);
        if (!capitals) return {};
        searched = std::move(*capitals);
    }
    RE2::Options options = FormOptions(true, true);
    options.set_case_sensitive(keepCase);
    std::vector<std::string> atoms;
    {
        re2::FilteredRE2 filter(kPrefilterAtomLength);
        int id = 0;
        if (filter.Add(searched, options, &id) != RE2::NoError) return {};
        filter.Compile(&atoms);
    }
    if (atoms.empty() || atoms.size() > kMostPrefilterAtoms) {
        // No short list of long literals: one shorter literal that every match holds will do
        // ("zq" of "zq[a-z]+x", "q" of "[a-z]{3}[0-9]{4}q"), if it holds a rare byte.
        std::optional<std::string> required = RequiredAtom(searched, options);
        if (!required) return {};
        atoms = {std::move(*required)};
    }
    for (std::string& atom : atoms) {
        if (atom.empty()) return {};
        for (char& c : atom) {
            const auto byte = static_cast<unsigned char>(c);
            if (keepCase && byte >= 0xE0 && byte < 0xE0 + 26)
                c = static_cast<char>('A' + (byte - 0xE0));
            else if (byte >= 0x80)
                return {};
        }
    }
    return atoms;
}

// The first position >= from where any of `atoms` begins (ASCII case folded), or text.size().
std::size_t FirstAtom(std::string_view text, std::size_t from,
                      const std::vector<std::string>& atoms, bool matchCase) {
    std::size_t best = text.size();
    for (const std::string& atom : atoms) {
        // An atom that begins before `best` ends before best + its length.
        const std::size_t limit = std::min(text.size(), best + atom.size());
        if (from >= limit) continue;
        best =
            std::min(best, search_detail::FindBytes(text.substr(0, limit), from, atom, matchCase));
    }
    return best;
}

bool AllBelow0x80(std::string_view text) {
    return IsAscii(text);
}

}  // namespace

struct RegexPattern::Forms {
    std::unique_ptr<RE2> lineUtf8;    // valid UTF-8 lines
    std::unique_ptr<RE2> lineLatin1;  // other lines; every line when utf8 is absent
    std::unique_ptr<RE2> nextUtf8;    // with whole word, the searches after the first
    std::unique_ptr<RE2> nextLatin1;
    std::unique_ptr<RE2> textUtf8;  // the same for whole texts
    std::unique_ptr<RE2> textLatin1;
    bool byLine = false;  // both kinds of line: the line's validity picks the form
};

RegexPattern::RegexPattern() : forms_(std::make_unique<Forms>()) {}
RegexPattern::~RegexPattern() = default;

namespace {

// Each pattern as RE2 runs it: checked as written, then rewritten for ASCII folding, in the
// line forms it can match (UTF-8, and Latin-1 for lines that are not UTF-8).
Result<std::vector<Written>> WriteForms(const RegexSource& source, bool byLine) {
    const SearchOptions& options = source.options;
    std::vector<Written> written;
    for (const std::string& given : source.patterns) {
        const std::string_view pattern = UpToNul(given);
        Written form;
        if (source.literal && pattern.empty()) {
            form.emptyFixed = true;
            written.push_back(std::move(form));
            continue;
        }
        std::string checked;
        if (source.literal) {
            checked = search_detail::EscapeRegexLiteral(pattern);
        } else {
            // RE2 judges the pattern as written, so that its complaint names the user's text.
            const RE2 plain(pattern, FormOptions(!byLine, false, kProgramBudget));
            if (!plain.ok()) {
                if (plain.error_code() == RE2::ErrorPatternTooLarge)
                    return TooLarge(pattern, kProgramBudget);
                return Failure{"invalid regular expression " + QuotedForMessage(pattern) +
                               " at position " +
                               std::to_string(ErrorPosition(pattern, plain, !byLine)) + ": " +
                               OneLine(plain.error())};
            }
            checked = std::string(pattern);
        }
        RegexRewrite rewrite{!options.matchCase, false, !byLine};
        if (byLine) {
            form.utf8 = search_detail::RewriteRegex(checked, rewrite);
            form.hasUtf8 = true;
            const std::optional<std::string> windows = search_detail::RegexForWindows1252(checked);
            // An escape may name a character beyond Latin-1 (\x{20AC}): no form there either.
            if (windows && RE2(*windows, FormOptions(true, false)).ok()) {
                rewrite.latin1 = true;
                form.latin1 = search_detail::RewriteRegex(*windows, rewrite);
                form.hasLatin1 = true;
            }
        } else {
            form.latin1 = search_detail::RewriteRegex(checked, rewrite);
            form.hasLatin1 = true;
        }
        written.push_back(std::move(form));
    }
    return written;
}

// The literals a line must hold for any pattern to match it, and whether they keep their case.
std::pair<std::vector<std::string>, bool> ChoosePrefilter(const std::vector<Written>& written,
                                                          bool byLine,
                                                          const SearchOptions& options) {
    std::pair<std::vector<std::string>, bool> chosen{{}, false};
    std::string joinedText;
    bool emptyFixed = false;
    for (const Written& form : written) {
        if (form.emptyFixed) emptyFixed = true;
        if (form.emptyFixed) continue;
        if (!joinedText.empty()) joinedText += '|';
        // The form RE2 runs, where the pattern's own flags are folds written out.
        joinedText += "(?:" + (byLine ? form.utf8 : form.latin1) + ")";
    }
    // Under match case the literals keep their case; a folded letter is a class of both.
    bool keepCase = options.matchCase;
    if (!emptyFixed && !joinedText.empty()) {
        std::vector<std::string> atoms;
        if (keepCase) atoms = PrefilterAtoms(joinedText, true);
        if (atoms.empty()) {
            atoms = PrefilterAtoms(joinedText, false);
            keepCase = false;
        }
        chosen = {std::move(atoms), keepCase};
    }
    return chosen;
}

}  // namespace

Result<std::shared_ptr<const RegexPattern>> RegexPattern::Compile(const RegexSource& source) {
    const SearchOptions options = source.options;
    // Typed patterns are matched line by line in the line's own form when all of them are
    // valid UTF-8; otherwise every pattern is bytes for every line.
    bool byLine = source.typed;
    for (const std::string& given : source.patterns)
        byLine = byLine && search_detail::IsValidUtf8(UpToNul(given));
    // Fixed texts, and patterns that are plain text, are searched as fixed text.
    std::vector<std::string> texts;
    for (const std::string& given : source.patterns) {
        const std::string_view pattern = UpToNul(given);
        if (source.literal) {
            texts.emplace_back(pattern);
            continue;
        }
        if (const std::size_t deep = search_detail::GroupNestedDeeperThan(pattern, kMostNesting);
            deep != std::string_view::npos)
            return Failure{"invalid regular expression " + QuotedForMessage(pattern) +
                           " at position " +
                           std::to_string(CharacterPosition(pattern, deep, !byLine)) +
                           ": groups nested deeper than " + std::to_string(kMostNesting)};
        if (std::optional<std::string> plain = search_detail::PlainTextOfRegex(pattern))
            texts.push_back(std::move(*plain));
    }
    if (texts.size() == source.patterns.size()) {
        std::shared_ptr<RegexPattern> pattern(new RegexPattern());
        pattern->options_ = options;
        pattern->literal_ = std::make_unique<const MultiLiteral>(texts, options, source.typed);
        return std::shared_ptr<const RegexPattern>(std::move(pattern));
    }

    Result<std::vector<Written>> writtenForms = WriteForms(source, byLine);
    if (!writtenForms.ok()) return Failure{writtenForms.error()};
    const std::vector<Written> written = std::move(writtenForms).value();

    std::shared_ptr<RegexPattern> pattern(new RegexPattern());
    pattern->options_ = options;
    Forms& forms = *pattern->forms_;
    const auto build = [&](bool useUtf8, std::unique_ptr<RE2>& line, std::unique_ptr<RE2>& next,
                           std::unique_ptr<RE2>& text) -> std::optional<Failure> {
        std::vector<const Written*> alternatives;
        for (const Written& form : written)
            if (form.emptyFixed || (useUtf8 ? form.hasUtf8 : form.hasLatin1))
                alternatives.push_back(&form);
        if (alternatives.empty()) return std::nullopt;  // no line of this kind can match
        const Joined joined = Join(alternatives, useUtf8, options.wholeWord);
        line = std::make_unique<RE2>(joined.line, FormOptions(!useUtf8, false));
        const std::string candidates =
            search_detail::RewriteRegex(joined.text, RegexRewrite{false, true, !useUtf8});
        text = std::make_unique<RE2>(candidates, FormOptions(!useUtf8, true));
        if (options.wholeWord)
            next = std::make_unique<RE2>(joined.next, FormOptions(!useUtf8, false));
        for (const RE2* compiled : {line.get(), next.get(), text.get()}) {
            if (!compiled || compiled->ok()) continue;
            const std::string shown =
                source.patterns.size() == 1 ? source.patterns.front() : joined.text;
            if (compiled->error_code() == RE2::ErrorPatternTooLarge)
                return TooLarge(shown, kMemoryBudget);
            return Failure{"regular expression " + QuotedForMessage(shown) +
                           " could not be compiled: " + OneLine(compiled->error())};
        }
        return std::nullopt;
    };
    if (byLine) {
        if (std::optional<Failure> failed =
                build(true, forms.lineUtf8, forms.nextUtf8, forms.textUtf8))
            return *failed;
        forms.byLine = true;
    }
    if (std::optional<Failure> failed =
            build(false, forms.lineLatin1, forms.nextLatin1, forms.textLatin1))
        return *failed;

    if (source.prefilter)
        std::tie(pattern->prefilter_, pattern->prefilterMatchCase_) =
            ChoosePrefilter(written, byLine, options);
    return std::shared_ptr<const RegexPattern>(std::move(pattern));
}

const RE2* RegexPattern::LineRegex(std::string_view line) const {
    if (!forms_->byLine) return forms_->lineLatin1.get();
    return search_detail::IsValidUtf8(line) ? forms_->lineUtf8.get() : forms_->lineLatin1.get();
}

bool RegexPattern::Matches(std::string_view line) const {
    if (literal_) return literal_->Matches(line);
    line = UpToNul(line);
    const RE2* regex = LineRegex(line);
    return regex && Search(*regex, line, 0, line.size(), nullptr, 0);
}

void RegexPattern::AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                                     std::size_t most, std::vector<Occurrence>& out) const {
    if (literal_) return literal_->AppendOccurrences(line, from, to, most, out);
    line = UpToNul(line);
    const RE2* regex = LineRegex(line);
    if (!regex) return;
    std::size_t found = 0;
    const std::size_t n = line.size();
    to = std::min(to, n);
    re2::StringPiece groups[2];
    for (std::size_t at = 0; at <= n && at < to && found < most;) {
        // With whole word the bound before an occurrence is consumed; after the first search
        // it may be the last byte of the occurrence before, so the search starts there.
        const RE2* search = regex;
        std::size_t start = at;
        if (options_.wholeWord && at > 0) {
            const bool utf8 = regex == forms_->lineUtf8.get();
            search = utf8 ? forms_->nextUtf8.get() : forms_->nextLatin1.get();
            start = at - 1;
            // In a UTF-8 line the bound is a whole character: a non-ASCII one ends there.
            while (utf8 && start > 0 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80)
                --start;
        }
        if (!Search(*search, line, start, n, groups, 2)) break;
        const std::size_t matchEnd = static_cast<std::size_t>(groups[0].end() - line.data());
        if (groups[1].data() == nullptr) {
            // The empty fixed text: nothing to mark.
            at = std::max(at + 1, matchEnd);
            continue;
        }
        const auto begin = static_cast<std::size_t>(groups[1].data() - line.data());
        const std::size_t length = groups[1].size();
        if (begin >= to) break;
        if (length == 0) {
            at = begin + 1;
            continue;
        }
        if (begin >= from) {
            out.push_back({begin, length});
            ++found;
        }
        at = begin + length;
    }
}

std::size_t RegexPattern::LongestCandidate() const {
    if (literal_) return literal_->LongestCandidate();
    if (prefilter_.empty()) return kUnbounded;
    std::size_t longest = 1;
    for (const std::string& atom : prefilter_) longest = std::max(longest, atom.size());
    return longest;
}

std::size_t RegexPattern::NextCandidate(std::string_view text, std::size_t from) const {
    if (literal_) return literal_->NextCandidate(text, from);
    if (from >= text.size()) return text.size();
    if (!prefilter_.empty()) return FirstAtom(text, from, prefilter_, prefilterMatchCase_);
    const auto first = [&text, from](const RE2* regex, std::size_t end) {
        re2::StringPiece match;
        if (!regex || !Search(*regex, text, from, end, &match, 1)) return end;
        return static_cast<std::size_t>(match.data() - text.data());
    };
    if (!forms_->byLine) return first(forms_->textLatin1.get(), text.size());
    std::size_t found = first(forms_->textUtf8.get(), text.size());
    // A line that is not valid UTF-8 is matched in the other form. No match runs across an
    // LF, so one that starts before `found` ends before the LF after it; where everything up
    // to there is ASCII, the two forms find the same.
    const std::size_t lineEnd = std::min(text.size(), text.find('\n', found));
    const std::string_view before = text.substr(from, lineEnd - from);
    if (!forms_->textLatin1 || AllBelow0x80(before)) return found;
    return std::min(found, first(forms_->textLatin1.get(), lineEnd));
}

std::size_t RegexBytesScannedForTesting() {
    return bytesScanned;
}

}  // namespace tarnwick

/*
 * Searches a line for any of several fixed texts, and a whole buffer for the places worth testing.
 * The constructor turns each text into one or two byte forms and settles the engine: more than
 * kFewTexts texts get automata, fewer are looked for one by one, and a null utf8Automaton_ is how
 * the other methods tell the two apart. Matches and AppendOccurrences cut the line at its first
 * NUL, then choose the form by whether the line is valid UTF-8. NextCandidate sees many lines at
 * once, so it looks for both forms and leaves the verdict to Matches. Members are set only during
 * construction.
 */
#include "core/search/multi_literal.h"

#include <algorithm>

#include "core/common/char_class.h"
#include "core/search/byte_search.h"
#include "core/search/find_in_line.h"
#include "core/search/pattern_text.h"
#include "core/search/regex_syntax.h"
#include "core/search/text_automaton.h"

namespace tarnwick {
namespace {

bool IsAlnumAt(std::string_view line, std::size_t i) {
    return IsAlnumByte(static_cast<unsigned char>(line[i]));
}

// Whether an occurrence at [start, start + length) is accepted (whole word: no letter or digit
// beside it).
bool AcceptedBy(const SearchOptions& options, std::string_view line, std::size_t start,
                std::size_t length) {
    if (!options.wholeWord) return true;
    if (start > 0 && IsAlnumAt(line, start - 1)) return false;
    return start + length >= line.size() || !IsAlnumAt(line, start + length);
}

// The first accepted occurrence of `bytes` (not empty) in `line` at or after `p`, or line.size().
std::size_t FirstAccepted(std::string_view line, std::size_t p, std::string_view bytes,
                          const SearchOptions& options) {
    const std::size_t n = line.size();
    // After a refusal the search resumes one byte on, not past the refused occurrence, since an
    // accepted one may overlap it: "a-a" in "ba-a-a" as a whole word is refused at 1 (after 'b')
    // and accepted at 3.
    for (p = search_detail::FindBytes(line, p, bytes, options.matchCase); p < n;
         p = search_detail::FindBytes(line, p + 1, bytes, options.matchCase)) {
        if (!options.wholeWord) return p;
        if (p > 0 && IsAlnumAt(line, p - 1)) continue;
        if (p + bytes.size() < n && IsAlnumAt(line, p + bytes.size())) continue;
        return p;
    }
    return n;
}

}  // namespace

MultiLiteral::MultiLiteral(const std::vector<std::string>& texts, SearchOptions options, bool typed)
    : options_(options) {
    // One text that is not valid UTF-8 makes the whole set plain bytes, so this must be known
    // before any form is written.
    bool allUtf8 = typed;
    for (const std::string& text : texts)
        allUtf8 = allUtf8 && search_detail::IsValidUtf8(UpToNul(text));
    for (const std::string& given : texts) {
        const std::string_view bytes = UpToNul(given);
        Text text;
        text.utf8 = std::string(bytes);
        // An ASCII text has the same bytes in both forms. When all are ASCII, byEncoding_ stays
        // false and no line needs its validity checked.
        if (allUtf8 && !IsAscii(bytes)) {
            byEncoding_ = true;
            text.other = search_detail::RegexForWindows1252(bytes);
        } else {
            text.other = text.utf8;
        }
        anyEmpty_ = anyEmpty_ || bytes.empty();
        texts_.push_back(std::move(text));
    }
    if (texts_.size() <= kFewTexts) return;
    // These views point into texts_, which must not grow from here on: a reallocation would leave
    // them dangling.
    std::vector<std::string_view> utf8;
    std::vector<std::string_view> other;
    for (std::size_t k = 0; k < texts_.size(); ++k) {
        const Text& text = texts_[k];
        // Empty texts stay out of the automaton, so its numbering can differ from that of texts_:
        // if only text 0 is empty, the automaton's text 0 is text 1. The id lists map back.
        if (!text.utf8.empty()) {
            utf8.emplace_back(text.utf8);
            utf8Ids_.push_back(k);
        }
        if (byEncoding_ && text.other && !text.other->empty()) {
            other.emplace_back(*text.other);
            otherIds_.push_back(k);
            longestOther_ = std::max(longestOther_, text.other->size());
        }
    }
    utf8Automaton_ = std::make_unique<search_detail::TextAutomaton>(utf8, options.matchCase);
    if (byEncoding_)
        otherAutomaton_ = std::make_unique<search_detail::TextAutomaton>(other, options.matchCase);
}

// Defined here, where TextAutomaton is a complete type, as unique_ptr needs to delete it.
MultiLiteral::~MultiLiteral() = default;

bool MultiLiteral::LineIsUtf8(std::string_view line) const {
    return !byEncoding_ || search_detail::IsValidUtf8(line);
}

// Null only for a line that is not valid UTF-8, when the text has no form there.
const std::string* MultiLiteral::FormOf(const Text& text, bool validUtf8) const {
    if (validUtf8) return &text.utf8;
    return text.other ? &*text.other : nullptr;
}

bool MultiLiteral::Matches(std::string_view line) const {
    line = UpToNul(line);
    const bool valid = LineIsUtf8(line);
    if (utf8Automaton_) {
        // The automaton does not hold the empty text, so FindInLine's rule for it is asked
        // separately.
        if (anyEmpty_ && FindInLine(line, "", options_.matchCase, options_.wholeWord) != -1)
            return true;
        const search_detail::TextAutomaton& automaton =
            valid || !otherAutomaton_ ? *utf8Automaton_ : *otherAutomaton_;
        if (!options_.wholeWord) return automaton.FirstStart(line, 0) < line.size();
        const std::vector<std::size_t>& ids = valid || !otherAutomaton_ ? utf8Ids_ : otherIds_;
        bool accepted = false;
        automaton.ForEach(line, 0, [&](std::size_t start, std::size_t k, std::size_t) {
            // Returning true ends the walk, so a later refused occurrence cannot overwrite
            // `accepted`. FormOf is not null here, because only texts with a form entered this
            // automaton.
            accepted = AcceptedBy(options_, line, start, FormOf(texts_[ids[k]], valid)->size());
            return accepted;
        });
        return accepted;
    }
    for (const Text& text : texts_) {
        const std::string* bytes = FormOf(text, valid);
        if (!bytes) continue;
        if (bytes->empty()) {
            if (FindInLine(line, "", options_.matchCase, options_.wholeWord) != -1) return true;
        } else if (search_detail::OccursInLine(line, *bytes, options_.matchCase,
                                               options_.wholeWord)) {
            return true;
        }
    }
    return false;
}

void MultiLiteral::AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                                     std::size_t most, std::vector<Occurrence>& out) const {
    line = UpToNul(line);
    const std::size_t n = line.size();
    to = std::min(to, n);
    const bool valid = LineIsUtf8(line);
    if (utf8Automaton_) {
        const search_detail::TextAutomaton& automaton =
            valid || !otherAutomaton_ ? *utf8Automaton_ : *otherAutomaton_;
        const std::vector<std::size_t>& ids = valid || !otherAutomaton_ ? utf8Ids_ : otherIds_;
        std::size_t found = 0;
        // Starts at 0 rather than `from`, since earlier occurrences decide where later ones may
        // begin: "aa" in "aaaa" with `from` 1 passes over the one at 0 and reports 2, not 1.
        for (std::size_t at = 0; at < to && found < most;) {
            // The leftmost accepted occurrence, the first text of those that begin there.
            std::size_t best = n;
            std::size_t bestId = 0;
            std::size_t length = 0;
            automaton.ForEach(line, at, [&](std::size_t start, std::size_t k, std::size_t later) {
                const std::size_t id = ids[k];
                const std::size_t size = FormOf(texts_[id], valid)->size();
                // At an equal start the lower id wins, whatever the lengths: with "ab" given
                // before "abc", the line "abc" is marked for 2 bytes.
                if ((start < best || (start == best && id < bestId)) &&
                    AcceptedBy(options_, line, start, size)) {
                    best = start;
                    bestId = id;
                    length = size;
                }
                // A found start is final only once `later` is past it; until then an occurrence
                // further left, or an earlier text at the same start, may still come.
                return best < n && later > best;
            });
            if (best >= to) break;
            if (best >= from) {
                out.push_back({best, length});
                ++found;
            }
            at = best + length;
        }
        return;
    }
    std::vector<const std::string*> forms;
    for (const Text& text : texts_) {
        const std::string* bytes = FormOf(text, valid);
        // An empty form marks nothing, and its zero length would keep `at` from advancing.
        if (bytes && !bytes->empty()) forms.push_back(bytes);
    }
    // Each form's next accepted occurrence; a form's search only moves forward, so the line is
    // read once per form.
    std::vector<std::size_t> next(forms.size(), 0);
    std::vector<bool> known(forms.size(), false);
    std::size_t found = 0;
    for (std::size_t at = 0; at < to && found < most;) {
        std::size_t best = n;
        std::size_t length = 0;
        for (std::size_t k = 0; k < forms.size(); ++k) {
            // A cached start is kept while it is not behind `at`; n means the form has no more
            // occurrences, so it is not searched again.
            if (!known[k] || (next[k] < at && next[k] < n)) {
                next[k] = FirstAccepted(line, at, *forms[k], options_);
                known[k] = true;
            }
            // Strictly less, so that on a tie the text given first keeps the place.
            if (next[k] < best) {
                best = next[k];
                length = forms[k]->size();
            }
        }
        if (best >= to) break;
        if (best >= from) {
            out.push_back({best, length});
            ++found;
        }
        at = best + length;
    }
}

std::size_t MultiLiteral::LongestCandidate() const {
    std::size_t longest = 1;
    for (const Text& text : texts_)
        longest = std::max({longest, text.utf8.size(), text.other ? text.other->size() : 0});
    return longest;
}

std::size_t MultiLiteral::NextCandidate(std::string_view text, std::size_t from) const {
    if (from >= text.size()) return text.size();
    // An empty text can match without any particular byte, so no position may be skipped.
    if (anyEmpty_) return from;
    if (utf8Automaton_) {
        std::size_t best = utf8Automaton_->FirstStart(text, from);
        // A form that begins before `best` ends before best + its length.
        if (otherAutomaton_)
            best = std::min(best,
                            otherAutomaton_->FirstStart(
                                text.substr(0, std::min(text.size(), best + longestOther_)), from));
        return std::min(best, text.size());
    }
    std::size_t best = text.size();
    const auto consider = [&](const std::string& bytes) {
        // A form that begins before `best` ends before best + its length.
        const std::size_t limit = std::min(text.size(), best + bytes.size());
        if (from >= limit) return;
        // With `best` 40 and a form of 5 bytes, only the first 45 bytes are searched. A miss gives
        // 45, which leaves `best` at 40.
        best = std::min(
            best, search_detail::FindBytes(text.substr(0, limit), from, bytes, options_.matchCase));
    };
    for (const Text& text : texts_) {
        consider(text.utf8);
        if (byEncoding_ && text.other && *text.other != text.utf8) consider(*text.other);
    }
    return best;
}

}  // namespace tarnwick

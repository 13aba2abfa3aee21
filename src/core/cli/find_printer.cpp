/*
 * Formats search hits into a caller's string in grep's layout: matching lines, lines with context,
 * counts or bare paths. BeginMember resets the per-member state, Match then prints or merely
 * counts each hit, and EndMember pays out what is still owed, either trailing context or the count
 * line. Context rests on two marks, the last line printed and the line up to which after-context
 * is due, so matches must come in ascending line order.
 */
#include "core/cli/find_printer.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/cli/shell_path.h"

namespace tarnwick {
namespace {

// grep's defaults (GREP_COLORS fn=35:ln=32:se=36:ms=01;31); ESC[K clears to the line end in
// the colour, so a line that wraps keeps a clean background.
constexpr std::string_view kPathColor = "\33[35m\33[K";
constexpr std::string_view kLineColor = "\33[32m\33[K";
constexpr std::string_view kSeparatorColor = "\33[36m\33[K";
constexpr std::string_view kMatchColor = "\33[01;31m\33[K";
constexpr std::string_view kEndColor = "\33[m\33[K";

// The longest 64-bit value takes 20 characters with its sign, so the buffer cannot be too small
// and the error code of to_chars goes unread.
void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// The first line of `before` lines of context above `line` (from 1), and the last of `after`
// below it: a context of any size means at most every line, never a wrapped number.
std::int64_t FirstBefore(std::int64_t line, std::size_t before) {
    return before >= static_cast<std::uint64_t>(line) ? 1
                                                      : line - static_cast<std::int64_t>(before);
}

std::int64_t LastAfter(std::int64_t line, std::size_t after) {
    constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
    // Compares with the room left above `line` rather than adding first, since the sum could
    // overflow.
    return after >= static_cast<std::uint64_t>(kLast - line)
               ? kLast
               : line + static_cast<std::int64_t>(after);
}

}  // namespace

bool UseColor(bool always, bool never, bool outputIsTerminal, const char* noColorVariable) {
    // If both flags are set, always wins.
    if (always || never) return always;
    return outputIsTerminal && (noColorVariable == nullptr || *noColorVariable == '\0');
}

// Asking for lines before or after turns context output on by itself; the flag alone does so with
// 0 lines, which still puts "--" between separate groups.
FindPrinter::FindPrinter(const FindPrintOptions& options)
    : options_(options), context_(options.context || options.before > 0 || options.after > 0) {}

// groupPrinted_ is deliberately left out of this reset: it spans members, so the first group of a
// later member is still set off by "--".
void FindPrinter::BeginMember(std::string_view path) {
    path_ = ForOutput(path, options_.escapeNames);
    matches_ = 0;
    lastPrinted_ = 0;
    afterUntil_ = 0;
    contextLines_ = nullptr;
}

void FindPrinter::Append(std::string_view piece, std::string& out) const {
    if (longPiece_ && piece.size() >= kLongPiece)
        longPiece_(out, piece);
    else
        out.append(piece);
}

void FindPrinter::Path(std::string& out) const {
    if (options_.color) out += kPathColor;
    out += path_;
    if (options_.color) out += kEndColor;
}

void FindPrinter::Separator(char separator, std::string& out) const {
    if (options_.color) out += kSeparatorColor;
    out += separator;
    if (options_.color) out += kEndColor;
}

void FindPrinter::LineNumber(std::int64_t line, std::string& out) const {
    if (options_.color) out += kLineColor;
    AppendNumber(out, line);
    if (options_.color) out += kEndColor;
}

void FindPrinter::Line(std::int64_t line, char separator, std::string_view text,
                       std::span<const Occurrence> occurrences, std::string& out) const {
    Path(out);
    if (options_.nullAfterPath)
        out += '\0';
    else
        Separator(separator, out);
    LineNumber(line, out);
    Separator(separator, out);
    // The separator also tells the kind of line: ':' marks a match and '-' a context line, which
    // is never highlighted.
    if (options_.color && separator == ':')
        Highlighted(text, occurrences, out);
    else
        Append(text, out);
    out += '\n';
}

// Every occurrence that makes the line match, left to right and not overlapping, as grep
// colours them: one that starts inside the last one coloured is passed over.
void FindPrinter::Highlighted(std::string_view text, std::span<const Occurrence> occurrences,
                              std::string& out) const {
    std::size_t copied = 0;
    for (const Occurrence& occurrence : occurrences) {
        // In "aaaa" with occurrences of length 2 at 0, 1 and 2, the first moves `copied` to 2, the
        // one at 1 is passed over and the one at 2 is coloured. Empty ones and ones reaching past
        // the text are skipped too.
        if (occurrence.start < copied || occurrence.length == 0 ||
            occurrence.start + occurrence.length > text.size())
            continue;
        Append(text.substr(copied, occurrence.start - copied), out);
        out += kMatchColor;
        Append(text.substr(occurrence.start, occurrence.length), out);
        out += kEndColor;
        copied = occurrence.start + occurrence.length;
    }
    Append(text.substr(copied), out);
}

void FindPrinter::ContextUpTo(std::int64_t last, std::string& out) {
    if (!contextLines_) return;
    // Before a member's first match afterUntil_ is 0, so nothing is printed here.
    last = std::min(last, afterUntil_);
    for (std::int64_t line = lastPrinted_ + 1; line <= last; ++line) {
        const std::optional<std::string_view> text = contextLines_->Line(line);
        // The member's end stops the loop, however far afterUntil_ reaches.
        if (!text) break;
        Line(line, '-', *text, {}, out);
        lastPrinted_ = line;
    }
}

void FindPrinter::Match(std::int64_t line, std::string_view text,
                        std::span<const Occurrence> occurrences, MemberContext* context,
                        std::string& out) {
    ++matches_;
    if (options_.filesWithMatches) {
        if (matches_ > 1) return;
        Path(out);
        out += options_.nullAfterPath ? '\0' : '\n';
        return;
    }
    if (options_.count) return;
    if (!context_) {
        Line(line, ':', text, occurrences, out);
        return;
    }
    contextLines_ = context;
    // Pays the previous match's after-context first, stopping short of this line so that it is
    // printed once, as a match.
    ContextUpTo(line - 1, out);
    const std::int64_t first = std::max(FirstBefore(line, options_.before), lastPrinted_ + 1);
    if (groupPrinted_ && (lastPrinted_ == 0 || first > lastPrinted_ + 1)) {
        if (options_.color) out += kSeparatorColor;
        out += "--";
        if (options_.color) out += kEndColor;
        out += '\n';
    }
    if (contextLines_) {
        for (std::int64_t before = first; before < line; ++before)
            if (const std::optional<std::string_view> text = contextLines_->Line(before))
                Line(before, '-', *text, {}, out);
    }
    Line(line, ':', text, occurrences, out);
    groupPrinted_ = true;
    lastPrinted_ = line;
    afterUntil_ = LastAfter(line, options_.after);
}

void FindPrinter::PrintCount(std::string_view path, std::int64_t matches, std::string& out) {
    BeginMember(path);
    // Sets the total directly, so EndMember writes the same line as after that many calls of
    // Match; a total of 0 prints nothing.
    matches_ = matches;
    EndMember(out);
}

void FindPrinter::EndMember(std::string& out) {
    if (context_ && !summaryOnly()) ContextUpTo(afterUntil_, out);
    if (options_.count && !options_.filesWithMatches && matches_ > 0) {
        Path(out);
        if (options_.nullAfterPath)
            out += '\0';
        else
            Separator(':', out);
        AppendNumber(out, matches_);
        out += '\n';
    }
    contextLines_ = nullptr;
}

}  // namespace tarnwick

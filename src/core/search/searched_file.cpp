#include "core/search/searched_file.h"

#include <algorithm>
#include <cstring>

#include "core/search/byte_search.h"
#include "core/viewer/member_lines.h"

namespace tarnwick {

bool SearchedFile::empty() const {
    return textEnd_ == 0;
}

void SearchedFile::clear() {
    if (buffer_.capacity() > kKeptBuffer)
        buffer_.release();
    else
        buffer_.clear();
    text_ = buffer_.data();
    linesBefore_ = 0;
    textEnd_ = 0;
    resume_ = {};
    matched_.reset();
    reported_ = 0;
}

void SearchedFile::ClearUnlessKept() {
    if (text_ != buffer_.data() || buffer_.capacity() > kKeptBuffer) clear();
}

void SearchedFile::Assign(std::string_view bytes) {
    clear();
    buffer_.Assign(bytes);
    EndTextAtFirstNul();
}

Done SearchedFile::Read(const std::string& path) {
    clear();
    if (Done read = ReadWholeFileInto(path, buffer_); !read.ok()) return read;
    linesBefore_ = TestLinesBefore(path);
    resume_ = Place{linesBefore_, 0};
    EndTextAtFirstNul();
    return {};
}

MemberReadResult SearchedFile::ReadMember(const IndexLocation& where, int directory,
                                          const MemberAdmit* admit, const std::atomic<bool>* stop) {
    ClearUnlessKept();
    if (!where.MemberNameStaysInside()) return {MemberRead::Unreadable, {}};
    MemberReadResult read =
        ReadMemberInto(directory, where.MemberNameC(), where.IndexPath, buffer_, admit, stop);
    if (read.outcome == MemberRead::Unreadable) return read;
    if (read.outcome != MemberRead::Read) {
        clear();
        return read;
    }
    matched_.reset();
    reported_ = 0;
    linesBefore_ = TestLinesBefore(where.IndexPath);
    resume_ = Place{linesBefore_, 0};
    // The read stopped at the first NUL already: the text is the whole buffer.
    text_ = buffer_.data();
    textEnd_ = buffer_.size();
    return read;
}

TextLines SearchedFile::HandOverLines() {
    if (text_ != buffer_.data()) return Lines();  // handed over already: a copy
    TextLines lines = SplitMemberLinesInPlace(buffer_.block(), linesBefore_);
    // The lines keep the text up to the first NUL where it lay; the search goes on there.
    text_ = lines.size() == 0 ? nullptr : lines[0].data();
    return lines;
}

void SearchedFile::EndTextAtFirstNul() {
    text_ = buffer_.data();
    // An empty buffer may have no storage at all, and memchr must not be given a null pointer.
    const void* nul =
        buffer_.size() == 0 ? nullptr : std::memchr(buffer_.data(), '\0', buffer_.size());
    textEnd_ = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_.data())
                   : buffer_.size();
}

TextLines SearchedFile::Lines() const {
    return SplitMemberLines(std::string(Text()), 1);
}

std::string_view SearchedFile::Line(std::size_t n) const {
    if (matched_ && matched_->line == n)
        return Text().substr(matched_->start, matchedEnd_ - matched_->start);
    if (n < linesBefore_) return {};
    const std::size_t start = StartOfLine(n, KnownBefore(n));
    if (start >= textEnd_) return {};
    return Text().substr(start, EndOfLine(start) - start);
}

std::optional<std::size_t> SearchedFile::LineStartBefore(std::size_t start) const {
    if (start == 0 || start > textEnd_) return std::nullopt;
    std::size_t end = start - 1;  // the line end before it: a CR LF pair ends at its CR
    if (end > 0 && text_[end] == '\n' && text_[end - 1] == '\r') --end;
    return search_detail::StartOfLineAt(Text(), 0, end);
}

std::optional<std::size_t> SearchedFile::LineStartAfter(std::size_t start) const {
    const std::size_t end = EndOfLine(start);
    if (end >= textEnd_) return std::nullopt;
    const std::size_t next = NextLineStart(end);
    if (next >= textEnd_) return std::nullopt;  // a last line end opens no line
    return next;
}

std::string_view SearchedFile::LineFrom(std::size_t start) const {
    if (start >= textEnd_) return {};
    return Text().substr(start, EndOfLine(start) - start);
}

std::size_t SearchedFile::EndOfLine(std::size_t start) const {
    return search_detail::FindLineEnd(Text(), start);
}

std::size_t SearchedFile::NextLineStart(std::size_t end) const {
    const char* text = text_;
    return end + ((text[end] == '\r' && end + 1 < textEnd_ && text[end + 1] == '\n') ? 2 : 1);
}

std::size_t SearchedFile::StartOfLine(std::size_t n, Place known) const {
    std::size_t start = known.start;
    for (std::size_t line = known.line; line < n; ++line) {
        const std::size_t end = EndOfLine(start);
        if (end >= textEnd_) return textEnd_;
        start = NextLineStart(end);
    }
    return start;
}

std::optional<std::size_t> SearchedFile::FindLine(const LineMatcher& pattern, std::size_t from,
                                                  const std::atomic<bool>* stop) {
    return FindLine(pattern, from, stop, nullptr);
}

std::optional<std::size_t> SearchedFile::FindLine(const LineMatcher& pattern, std::size_t from,
                                                  const std::atomic<bool>* stop,
                                                  const SearchProgress* progress) {
    const std::string_view text = Text();
    from = std::max(from, linesBefore_);  // the lines before the text are empty
    // `at` is the line that holds `scan`, the place the search has reached.
    Place at{from, StartOfLine(from, KnownBefore(from))};
    std::size_t scan = at.start;
    const std::size_t reach = pattern.LongestCandidate();
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    std::size_t blockEnd = scan;
    bool cut = false;  // the block ends inside a line
    while (scan < textEnd_) {
        if (scan >= blockEnd) {
            // Blocks end at a line end where one is near, so that no occurrence crosses them;
            // in a long line, with a matcher whose occurrences are bounded, inside the line. A
            // stop is seen within a block's search of the largest text either way.
            if (stopped()) break;
            if (progress && scan >= reported_ + kSearchBlock) {
                reported_ = scan;
                (*progress)(scan);
            }
            cut = false;
            if (textEnd_ - scan <= kSearchBlock) {
                blockEnd = textEnd_;
            } else {
                const std::size_t near = reach == LineMatcher::kUnbounded
                                             ? textEnd_
                                             : std::min(textEnd_, scan + 2 * kSearchBlock);
                blockEnd = search_detail::FindLineEnd(text.substr(0, near), scan + kSearchBlock);
                if (blockEnd >= near && near < textEnd_) {
                    cut = true;
                    blockEnd = scan + kSearchBlock;
                }
                // A CR LF pair ends one line, at its CR: no block ends between the two.
                if (blockEnd < textEnd_ && text[blockEnd] == '\n' && text[blockEnd - 1] == '\r')
                    --blockEnd;
            }
        }
        const std::size_t searchEnd =
            cut ? std::min(textEnd_, blockEnd + std::min(reach, textEnd_) - 1) : blockEnd;
        std::size_t candidate = pattern.NextCandidate(text.substr(0, searchEnd), scan);
        if (candidate >= blockEnd) {
            if (blockEnd >= textEnd_) break;
            const std::size_t ends = CountMemberLineEnds(text, scan, blockEnd);
            if (cut) {  // on into the same line, or the last one the block began
                if (ends > 0)
                    at = Place{at.line + ends, search_detail::StartOfLineAt(text, scan, blockEnd)};
                scan = blockEnd;
                continue;
            }
            at = Place{at.line + ends + 1, NextLineStart(blockEnd)};
            scan = at.start;
            continue;
        }
        // The LF of a CR LF pair belongs to the line that the CR ends.
        if (text[candidate] == '\n' && candidate > scan && text[candidate - 1] == '\r') --candidate;
        const std::size_t ends = CountMemberLineEnds(text, scan, candidate);
        const Place line =
            ends == 0 ? at
                      : Place{at.line + ends, search_detail::StartOfLineAt(text, scan, candidate)};
        std::optional<std::size_t> lineEnd = EndOfLineUnlessStopped(candidate, stop);
        if (!lineEnd) break;
        const std::size_t next = *lineEnd < textEnd_ ? NextLineStart(*lineEnd) : textEnd_;
        if (pattern.Matches(text.substr(line.start, *lineEnd - line.start))) {
            matched_ = line;
            matchedEnd_ = *lineEnd;
            resume_ = Place{line.line + 1, next};
            return line.line;
        }
        at = Place{line.line + 1, next};
        scan = at.start;
    }
    resume_ = at;
    return std::nullopt;
}

std::size_t SearchedFile::CountLines(const LineMatcher& matcher, const std::atomic<bool>* stop,
                                     const SearchProgress* progress) {
    std::size_t count = 0;
    if (!matcher.CountsInBulk()) {
        std::size_t from = 0;
        while (const std::optional<std::size_t> line = FindLine(matcher, from, stop, progress)) {
            ++count;
            from = *line + 1;
        }
        return count;
    }
    const std::string_view text = Text();
    // Blocks of whole lines: each ends after a line end (after both bytes of a CR LF).
    for (std::size_t start = 0; start < textEnd_;) {
        if (stop && stop->load(std::memory_order_relaxed)) break;
        if (progress && start >= reported_ + kSearchBlock) {
            reported_ = start;
            (*progress)(start);
        }
        std::size_t end = textEnd_;
        if (textEnd_ - start > kSearchBlock) {
            const std::size_t lineEnd = search_detail::FindLineEnd(text, start + kSearchBlock);
            if (lineEnd < textEnd_) end = NextLineStart(lineEnd);
        }
        count += matcher.CountMatchingLines(text.substr(start, end - start));
        start = end;
    }
    return count;
}

std::optional<std::size_t> SearchedFile::EndOfLineUnlessStopped(
    std::size_t from, const std::atomic<bool>* stop) const {
    const std::string_view text = Text();
    for (std::size_t piece = from;; piece += kSearchBlock) {
        if (piece > from && stop && stop->load(std::memory_order_relaxed)) return std::nullopt;
        const std::size_t end = std::min(textEnd_, piece + kSearchBlock);
        const std::size_t found = search_detail::FindLineEnd(text.substr(0, end), piece);
        if (found < end || end >= textEnd_) return found;
    }
}

}  // namespace tarnwick

#include "core/search/find_step.h"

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

MemberReadResult SearchedFile::ReadMember(const IndexLocation& where, int directory) {
    clear();
    if (!where.MemberNameStaysInside()) return {MemberRead::Unreadable, {}};
    MemberReadResult read =
        ReadMemberInto(directory, where.MemberNameC(), where.IndexPath, buffer_);
    if (read.outcome != MemberRead::Read) return read;
    linesBefore_ = TestLinesBefore(where.IndexPath);
    resume_ = Place{linesBefore_, 0};
    EndTextAtFirstNul();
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

std::optional<std::size_t> SearchedFile::FindLine(const SearchPattern& pattern, std::size_t from) {
    const std::string_view text = Text();
    from = std::max(from, linesBefore_);  // the lines before the text are empty
    Place at{from, StartOfLine(from, KnownBefore(from))};
    while (at.start < textEnd_) {
        std::size_t candidate = pattern.NextCandidate(text, at.start);
        if (candidate >= textEnd_) break;
        // The LF of a CR LF pair belongs to the line that the CR ends.
        if (text[candidate] == '\n' && candidate > at.start && text[candidate - 1] == '\r')
            --candidate;
        const std::size_t lineStart = search_detail::StartOfLineAt(text, at.start, candidate);
        const std::size_t line = at.line + CountMemberLineEnds(text, at.start, lineStart);
        const std::size_t lineEnd = EndOfLine(candidate);
        const std::size_t next = lineEnd < textEnd_ ? NextLineStart(lineEnd) : textEnd_;
        if (pattern.Matches(text.substr(lineStart, lineEnd - lineStart))) {
            matched_ = Place{line, lineStart};
            matchedEnd_ = lineEnd;
            resume_ = Place{line + 1, next};
            return line;
        }
        at = Place{line + 1, next};
    }
    resume_ = at;
    return std::nullopt;
}

FindStepResult FindStep(const TextLines& files, IndexLocation& index, const SearchPattern& pattern,
                        std::int32_t& findFileIndex, std::int64_t& findLineIndex,
                        SearchedFile& findLines, FindStepObserver& observer) {
    const auto fileCount = static_cast<std::int32_t>(files.size());
    bool nextFile = findFileIndex == -1;
    for (;;) {
        if (nextFile) {
            observer.LeavingFile();
            ++findFileIndex;
            if (findFileIndex >= fileCount) return {FindOutcome::Exhausted, {}};
            findLineIndex = 0;
            index.ResolveMemberPath(files[static_cast<std::size_t>(findFileIndex)]);
            observer.SearchingFile(index.MemberName());
            MemberReadResult read = findLines.ReadMember(index);
            if (read.outcome == MemberRead::Unreadable) continue;  // skipped silently
            if (read.outcome == MemberRead::Failed)
                return {FindOutcome::ReadFailed, std::move(read.error)};
        }
        const std::size_t from = findLineIndex > 0 ? static_cast<std::size_t>(findLineIndex) : 0;
        if (const std::optional<std::size_t> line = findLines.FindLine(pattern, from)) {
            findLineIndex = static_cast<std::int64_t>(*line + 1);  // always past the last one
            return {FindOutcome::Match, {}};
        }
        nextFile = true;
    }
}

}  // namespace tarnwick

#pragma once

// What Find all's pass hands to the window in one go: matching lines as bounded excerpts around
// their first occurrence, with their marks, grouped into the members they belong to, in one
// chunk of text; and the block array the model keeps the rows in.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the pass hands to the window in one go: matching lines with their text, grouped into
// the members they belong to. The first member may continue the last one the model holds (a
// member whose matches arrive over several batches).
struct FindAllBatch {
    struct Member {
        std::int64_t file = 0;  // its Files line
        std::int64_t occurrences = 0;
        std::int64_t lines = 0;  // matching lines, kept or not
        std::uint32_t rows = 0;  // its matching lines in this batch's `matches`
        std::uint32_t name = 0;  // its name in `text`: offset, length
        std::uint32_t nameLength = 0;
        std::uint32_t filesLine = 0;  // its Files line in `text`
        std::uint32_t filesLineLength = 0;
        bool continues = false;  // more of the model's last member
    };
    struct Match {
        std::int64_t line = 0;     // from 0
        std::uint32_t chunk = 0;   // set by the model
        std::uint32_t offset = 0;  // the excerpt in its chunk
        std::uint32_t length = 0;
        std::uint32_t firstMark = 0;  // into `marks`
        std::uint32_t marks = 0;
        bool cutBefore = false;  // the line goes on before / after the excerpt
        bool cutAfter = false;
        // The line decodes as UTF-8 (else as Windows-1252). Only a cut line is checked on the
        // pass's thread; a whole one is its excerpt, checked when it is shown.
        bool utf8 = true;
        bool utf8Known = false;
        bool context = false;  // a line around a match, shown and copied, never counted
    };
    struct Mark {
        std::uint32_t start;  // bytes in the excerpt
        std::uint32_t length;
    };

    std::string text;
    std::vector<Member> members;
    std::vector<Match> matches;
    std::vector<Mark> marks;

    bool empty() const { return members.empty(); }
    // Takes `more`'s members and lines after this batch's own (its first member continuing
    // this one's last when it says so).
    void append(FindAllBatch&& more);

    // Bytes of a line kept around its first occurrence, and how many of them come before it.
    static constexpr std::size_t kKeptBytes = 1024;
    static constexpr std::size_t kKeptBefore = 256;
    // Marks kept per line: more than a row shows.
    static constexpr std::uint32_t kMostMarks = 256;

    // Starts a member's rows (or goes on with it, when it is the model's last member).
    void beginMember(std::int64_t file, std::string_view name, std::string_view filesLine,
                     bool continues);
    // Adds a matching line of the current member, keeping an excerpt around `occurrences`
    // (byte ranges in `line`, in order; the first is the one the excerpt is placed by).
    // `keep` false counts the line without a row.
    template <typename Occurrences>
    void addMatch(std::int64_t line, std::string_view text, const Occurrences& occurrences,
                  bool keep) {
        Member& member = members.back();
        ++member.lines;
        member.occurrences += static_cast<std::int64_t>(std::size(occurrences));
        if (!keep) return;
        const std::size_t first = std::empty(occurrences) ? 0 : std::begin(occurrences)->start;
        const std::size_t from = addExcerpt(line, text, first);
        const std::size_t to = from + matches.back().length;
        for (const auto& o : occurrences) {
            if (o.start >= to || matches.back().marks >= kMostMarks) break;
            const std::size_t start = std::max<std::size_t>(o.start, from);
            const std::size_t end = std::min<std::size_t>(o.start + o.length, to);
            if (end <= start) continue;
            marks.push_back({static_cast<std::uint32_t>(start - from),
                             static_cast<std::uint32_t>(end - start)});
            ++matches.back().marks;
        }
    }

    // Adds a line of context of the current member (a row, never counted).
    void addContext(std::int64_t line, std::string_view text) {
        addExcerpt(line, text, 0);
        matches.back().context = true;
    }

private:
    // Keeps the excerpt of `text` around byte `first` as a new match row; where it starts.
    std::size_t addExcerpt(std::int64_t line, std::string_view text, std::size_t first);
};

// A growing array that never moves what it holds: it adds fixed blocks instead of reallocating,
// so that a million rows arriving costs the window no copy of the rows before them.
template <typename T>
class FindAllChunked {
public:
    static constexpr std::size_t kBlock = 1 << 16;
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t n) const { return blocks_[n / kBlock][n % kBlock]; }
    void push_back(const T& value) {
        if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
        blocks_[size_ / kBlock][size_ % kBlock] = value;
        ++size_;
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/member_path.h"
#include "core/common/result.h"
#include "core/common/text_lines.h"
#include "core/common/whole_file.h"
#include "core/search/matcher.h"

namespace tarnwick {

// The member file being searched (the viewer's FindLines): its text in one buffer that is
// reused from file to file, split into lines only where a match needs it. Lines follow the
// member-line rule (CR LF, CR or LF end a line; the first NUL ends the text), so line numbers
// agree with a view window's.
class SearchedFile {
public:
    bool empty()
        const;  // no lines: also after clear(), at start-up, for an empty or NUL-first file
    // No lines. The buffer's memory is kept for the next file up to kKeptBuffer bytes; a larger
    // buffer is given back, so that one huge member does not stay resident for the whole run.
    void clear();
    static constexpr std::size_t kKeptBuffer = std::size_t{64} << 20;
    // What the next member's read does first: clear() when the lines went to a view window
    // (HandOverLines; that window is closed as the search moves on) or the buffer is larger
    // than kKeptBuffer. Otherwise the content stays until a member is read, so that one which
    // fails the readability test leaves it as it was.
    void ClearUnlessKept();

    // All its lines (a copy).
    TextLines Lines() const;
    // All its lines for a view window, made of the buffer itself (the text is not copied):
    // from then on the search goes on in the returned lines' buffer, which must live until the
    // next Read, Assign or clear(). Throws TooManyLines past kMostMemberLines lines, or
    // std::bad_alloc when the line table cannot be had; the content is then as it was.
    TextLines HandOverLines();
    // The text searched: the bytes up to the first NUL.
    std::string_view Text() const { return {text_, textEnd_}; }
    // Line n; cheap for the line of the last match. Empty when there is no line n.
    std::string_view Line(std::size_t n) const;
    // For the lines around a match (context output), walked to from a line already found: the
    // start of the line before or after the one that starts at `start`, none before the text's
    // first line or after its last; and the bytes of the line that starts at `start`.
    std::optional<std::size_t> LineStartBefore(std::size_t start) const;
    std::optional<std::size_t> LineStartAfter(std::size_t start) const;
    std::string_view LineFrom(std::size_t start) const;

    // Replaces the content with the member file at `path`. Fails with an error naming the
    // file and the reason when it cannot be read; the content is then empty.
    Done Read(const std::string& path);
    // The member `where` names, as a search pass reads it: the readability test and Read in
    // one (ReadMemberInto), the member reached by its name in `directory` (a descriptor of the
    // index's directory) or, with kNoDirectory, by its path.
    // `admit` and `stop` as ReadMemberInto takes them. A member that fails the readability test
    // leaves the content as ClearUnlessKept leaves it.
    MemberReadResult ReadMember(const IndexLocation& where, int directory = kNoDirectory,
                                const MemberAdmit* admit = nullptr,
                                const std::atomic<bool>* stop = nullptr);
    // Replaces the content with `bytes` (tests, and texts already in memory).
    void Assign(std::string_view bytes);

    // The first line from line `from` on that `matcher` matches, or none. Searching on from the
    // line after a match costs no rescan of the lines before it. With `stop`, the search looks
    // at it between blocks of kSearchBlock bytes and, once it is set, ends with none as if the
    // text ended there.
    std::optional<std::size_t> FindLine(const LineMatcher& matcher, std::size_t from,
                                        const std::atomic<bool>* stop = nullptr);
    // The same, telling `progress` between blocks how many bytes of the text lie searched.
    using SearchProgress = std::function<void(std::size_t searched)>;
    std::optional<std::size_t> FindLine(const LineMatcher& matcher, std::size_t from,
                                        const std::atomic<bool>* stop,
                                        const SearchProgress* progress);
    static constexpr std::size_t kSearchBlock = std::size_t{4} << 20;

    // How many lines match `matcher`, all of them (the -c of a search that shows no line):
    // counted in bulk where the matcher can, else line by line. Stop and progress as FindLine
    // takes them; a stop ends the count early.
    std::size_t CountLines(const LineMatcher& matcher, const std::atomic<bool>* stop,
                           const SearchProgress* progress);

private:
    struct Place {
        std::size_t line = 0;   // a line number
        std::size_t start = 0;  // where that line starts in the text
    };
    // Where line n starts, walking on from `known` (which must not lie after it); textEnd_ when
    // there is no line n.
    std::size_t StartOfLine(std::size_t n, Place known) const;
    // Where to walk from to line n: the place the last search stopped, or the first line.
    Place KnownBefore(std::size_t n) const {
        return resume_.line <= n ? resume_ : Place{linesBefore_, 0};
    }
    std::size_t EndOfLine(std::size_t start) const;  // its first CR or LF, or textEnd_
    // EndOfLine, looked for a block at a time; none once `stop` is set.
    std::optional<std::size_t> EndOfLineUnlessStopped(std::size_t from,
                                                      const std::atomic<bool>* stop) const;
    std::size_t NextLineStart(std::size_t end) const;
    // Sets textEnd_ after new content: at its first NUL, or at its end.
    void EndTextAtFirstNul();

    FileBuffer buffer_;
    const char* text_ = nullptr;   // buffer_'s bytes, or those of the lines handed over
    std::size_t linesBefore_ = 0;  // the number of the text's first line (TestLinesBefore)
    std::size_t textEnd_ = 0;      // the first NUL, or the size
    Place resume_;                 // where the last FindLine stopped: the line after its match
    std::optional<Place> matched_;
    std::size_t matchedEnd_ = 0;
    std::size_t reported_ = 0;  // the place last told to a FindLine's progress
};

}  // namespace tarnwick

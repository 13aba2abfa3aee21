#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/search/matcher.h"
#include "core/search/searched_file.h"
#include "core/search/skipped_member.h"

namespace tarnwick {

// A member as a pass reaches it.
struct MemberInfo {
    std::size_t file = 0;   // its Files line
    std::string_view name;  // the member name (the text at IndexNamePart)
    // In Skipped: why the readability test refused it, so that no sink asks the disk again.
    const SkippedMember* skipped = nullptr;
};

// One matching line, valid only during the call that reports it.
struct LineMatch {
    std::int64_t line = 0;  // from 0
    std::string_view text;  // the line's bytes, without its end
    // Where the line matched, as far as the pass was asked to find out (none, the first, all).
    std::span<const Occurrence> occurrences;
};

// Where a search pass reports what it finds, member by member in Files order, one call at a
// time (a pass on several threads may make successive calls from different ones). A member
// that is read gets BeginMember, its matching lines in line order, then EndMember. A false from
// any call but Match stops the pass.
class MatchSink {
public:
    virtual ~MatchSink() = default;

    // A member that failed the readability test (missing, not readable): not searched. The
    // member's `skipped` says why.
    virtual bool Skipped(const MemberInfo&) { return true; }
    // A member that passed the test but could not be read; `error` names it and the reason.
    virtual bool ReadFailed(const MemberInfo& member, std::string_view error) = 0;
    // A member read: `content` holds its text until EndMember returns.
    virtual bool BeginMember(const MemberInfo&, const SearchedFile& /*content*/) { return true; }
    // False: no more matches of this member are wanted (the search of it ends).
    virtual bool Match(const LineMatch& match) = 0;
    // `content` is the member as Find text's findLines would hold it after the same search (its
    // text, and where the last search stopped); the sink may take it by swapping it with its
    // own. `matches` is how many lines were reported.
    virtual bool EndMember(const MemberInfo&, SearchedFile& /*content*/, std::int64_t /*matches*/) {
        return true;
    }
    // How far the search of a large member has come: `searched` of its `size` bytes (its text),
    // told between blocks of a few MB, only while it is the member the sink waits for: before
    // its BeginMember while the thread that read it searches it, after BeginMember while the
    // rest of it is searched in the hand-over. One call at a time, as the others; cheap work
    // only (store the figures), since the search waits for it.
    virtual void Progress(const MemberInfo& /*member*/, std::size_t /*searched*/,
                          std::size_t /*size*/) {}
};

}  // namespace tarnwick

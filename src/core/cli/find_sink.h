#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/cli/find_printer.h"
#include "core/common/text_lines.h"
#include "core/search/match_sink.h"

namespace tarnwick {

// What `tarnwick-ndx find` does with a pass over one index: each member with a match printed
// by the printer under its path as the user named it (ShellPath of the INDEX argument), written
// out as it goes; each member that was not searched (it failed the readability test, or could
// not be read) handed to `notSearched`, after what was printed before it. Context lines are
// taken from the searcher's text around each match, and a long line is written from it
// directly: printing copies no member and no line.
class FindPrintSink : public MatchSink {
public:
    // False: the output could not be written; the pass stops.
    using Write = std::function<bool(std::string_view)>;
    // `readError`: the read's error, or null for a member that failed the readability test, or
    // whose printing ran out of memory (`tooLarge`: its search ended there).
    using NotSearched =
        std::function<void(const MemberInfo&, const std::string_view* readError, bool tooLarge)>;

    FindPrintSink(FindPrinter& printer, std::string indexArgument, Write write,
                  NotSearched notSearched);
    ~FindPrintSink() override;

    bool Skipped(const MemberInfo& member) override;
    bool ReadFailed(const MemberInfo& member, std::string_view error) override;
    bool BeginMember(const MemberInfo& member, const SearchedFile& content) override;
    bool Match(const LineMatch& match) override;
    bool EndMember(const MemberInfo& member, SearchedFile& content, std::int64_t matches) override;

    bool anyMatch() const { return anyMatch_; }
    // The member last begun (empty before the first), for an error that ends the pass in it.
    MemberInfo currentMember() const { return {member_.file, memberName_}; }
    bool writeFailed() const { return writeFailed_; }

private:
    class Around;
    bool Flush();
    bool PrintMatch(const LineMatch& match);

    // Output is written in pieces of about this size: a member of a million matching lines
    // is never held whole.
    static constexpr std::size_t kWriteAt = std::size_t{1} << 16;

    FindPrinter& printer_;
    std::string indexArgument_;
    Write write_;
    NotSearched notSearched_;
    std::string out_;
    std::string_view name_;
    MemberInfo member_;
    std::string memberName_;  // member_'s, kept past the pass
    const SearchedFile* content_ = nullptr;
    std::unique_ptr<Around> around_;  // the lines around the last match
    bool begun_ = false;              // the printer has begun this member
    bool anyMatch_ = false;
    bool writeFailed_ = false;
};

}  // namespace tarnwick

/*
 * Gathers the printer's text in one buffer and hands it to the write callback in pieces. A member
 * reaches the printer only at its first match, so one without matches leaves no output. The buffer
 * is flushed at 64 KiB, after each member with a match, and before a member that was not searched
 * is reported, which keeps output and messages in order.
 */
#include "core/cli/find_sink.h"

#include <utility>

#include "core/cli/shell_path.h"

namespace tarnwick {

FindPrintSink::FindPrintSink(FindPrinter& printer, std::string indexArgument, Write write,
                             NotSearched notSearched)
    : printer_(printer),
      indexArgument_(std::move(indexArgument)),
      write_(std::move(write)),
      notSearched_(std::move(notSearched)) {}

bool FindPrintSink::Flush() {
    // After one failed write the callback is not called again; later text is dropped and each
    // Flush returns false.
    if (!out_.empty() && !writeFailed_) writeFailed_ = !write_(out_);
    out_.clear();
    return !writeFailed_;
}

bool FindPrintSink::Skipped(const MemberInfo& member) {
    if (!Flush()) return false;
    notSearched_(member, nullptr);
    return true;
}

bool FindPrintSink::ReadFailed(const MemberInfo& member, std::string_view error) {
    if (!Flush()) return false;
    notSearched_(member, &error);
    return true;
}

bool FindPrintSink::BeginMember(const MemberInfo& member, const SearchedFile& content) {
    name_ = member.name;
    content_ = &content;
    begun_ = false;
    return true;
}

bool FindPrintSink::Match(const LineMatch& match) {
    if (!begun_) {
        begun_ = true;
        anyMatch_ = true;
        printer_.BeginMember(ShellPath(indexArgument_, name_));
        if (printer_.NeedsMemberLines()) memberLines_ = content_->Lines();
    }
    // match.line counts from 0, the printer from 1.
    printer_.Match(match.line + 1, match.text, match.occurrences, &memberLines_, out_);
    if (out_.size() >= kWriteAt && !Flush()) return false;
    return !printer_.OneMatchPerMember();
}

bool FindPrintSink::EndMember(const MemberInfo&, SearchedFile&, std::int64_t) {
    if (!begun_) return !writeFailed_;
    printer_.EndMember(out_);
    begun_ = false;
    memberLines_ = TextLines();
    return Flush();
}

}  // namespace tarnwick

// tarnwick-ndx: reads index files with the viewer's own loader, for scripts and for checking
// a collection before it is shipped.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/member_path.h"
#include "core/search/engine/ordered_pass.h"
#include "core/search/find_step.h"
#include "core/search/locate_step.h"
#include "core/search/search_pattern.h"
#include "core/version.h"
#include "tools/catalogue_dump.h"
#include "tools/check_summary.h"
#include "tools/ndx_arguments.h"

namespace {

// fwrite rather than iostreams: index lines are bytes and must pass through untouched.
bool WriteAll(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool FlushOk(std::FILE* stream) {
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

// A full disk or a closed pipe must not pass for success.
int ReportWriteFailure() {
    WriteAll(stderr, "tarnwick-ndx: cannot write to standard output\n");
    return 1;
}

int PrintAndSucceed(std::string_view text) {
    return WriteAll(stdout, text) && FlushOk(stdout) ? 0 : ReportWriteFailure();
}

// The loaded index, or none when it is refused; then stderr has said why.
std::optional<tarnwick::LoadResult> LoadOrSayWhy(const std::string& path) {
    tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
    if (result.loaded()) return result;
    WriteAll(stderr, "tarnwick-ndx: " + tarnwick::FormatCheckLine(path, result) + "\n");
    return std::nullopt;
}

int Dump(const std::string& path) {
    const std::optional<tarnwick::LoadResult> loaded = LoadOrSayWhy(path);
    if (!loaded) return 1;
    return PrintAndSucceed(tarnwick::FormatCatalogueDump(*loaded->catalogue));
}

int Check(const std::vector<std::string>& paths) {
    int status = 0;
    for (const std::string& path : paths) {
        const tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
        if (!result.loaded()) status = 1;
        if (!WriteAll(stdout, tarnwick::FormatCheckLine(path, result) + "\n"))
            return ReportWriteFailure();
    }
    if (!FlushOk(stdout)) return ReportWriteFailure();
    return status;
}

// printf's formatting is a measurable share of a pass that prints a million matches.
void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// find and locate: a refused index and a failed write are errors (2), not "no match" (1).
constexpr int kSearchError = 2;

int SearchFinished(bool anyMatch) {
    if (!FlushOk(stdout)) {
        ReportWriteFailure();
        return kSearchError;
    }
    return anyMatch ? 0 : 1;
}

// The command line sees no windows: nothing to close, no status line.
class QuietObserver : public tarnwick::FindStepObserver {
public:
    void LeavingFile() override {}
    void SearchingFile(std::string_view) override {}
};

// The same pass on the ordered parallel engine: members are read and searched ahead on
// `threads` threads (0: the processors this process may use), printed in Files order, so
// the output is the single-threaded pass's, byte for byte.
int FindAhead(const tarnwick::TextLines& files, const tarnwick::IndexLocation& index,
              const tarnwick::SearchPattern& pattern, std::size_t threads) {
    tarnwick::PassOptions options;
    options.threads = threads;
    tarnwick::OrderedPass pass(files, index, pattern, options);
    bool anyMatch = false;
    bool written = true;
    std::string record;
    pass.Run([&](const tarnwick::MemberReport& member) {
        if (member.outcome == tarnwick::MemberOutcome::ReadFailed) {
            std::fflush(stdout);  // keep the two streams in order where they meet
            WriteAll(stderr, "tarnwick-ndx: " + std::string(member.error) + "\n");
            return true;
        }
        if (member.outcome != tarnwick::MemberOutcome::Searched) return true;
        for (const tarnwick::LineMatch& match : *member.matches) {
            anyMatch = true;
            record.assign(member.name);
            record += ':';
            AppendNumber(record, match.line + 1);
            record += ':';
            record += match.text;
            record += '\n';
            if (!WriteAll(stdout, record)) {
                written = false;
                return false;
            }
        }
        return true;
    });
    if (!written) {
        ReportWriteFailure();
        return kSearchError;
    }
    return SearchFinished(anyMatch);
}

// Every match of one whole Find text pass, step after step: "member:line:bytes".
int Find(const tarnwick::NdxArguments& arguments) {
    const std::optional<tarnwick::LoadResult> loaded = LoadOrSayWhy(arguments.files.front());
    if (!loaded) return kSearchError;
    const tarnwick::TextLines& files = loaded->catalogue->Files;
    tarnwick::IndexLocation index;
    index.SetIndexPath(loaded->IndexPath);
    const auto pattern = tarnwick::SearchPattern::FromBytes(
        arguments.text, {arguments.matchCase, arguments.wholeWord});

    if (arguments.threads != 1) return FindAhead(files, index, pattern, arguments.threads);

    std::int32_t FindFileIndex = -1;
    std::int32_t FindLineIndex = 0;
    tarnwick::SearchedFile FindLines;
    QuietObserver observer;
    bool anyMatch = false;
    std::string record;  // one output line, its memory kept from match to match
    for (;;) {
        const tarnwick::FindStepResult step = tarnwick::FindStep(
            files, index, pattern, FindFileIndex, FindLineIndex, FindLines, observer);
        if (step.outcome == tarnwick::FindOutcome::Exhausted) break;
        if (step.outcome == tarnwick::FindOutcome::ReadFailed) {
            std::fflush(stdout);  // keep the two streams in order where they meet
            WriteAll(stderr, "tarnwick-ndx: " + step.error + "\n");
            continue;  // the next step passes on to the next member
        }
        anyMatch = true;
        record.assign(index.MemberName());
        record += ':';
        AppendNumber(record, FindLineIndex);
        record += ':';
        record += FindLines.Line(static_cast<std::size_t>(FindLineIndex - 1));
        record += '\n';
        if (!WriteAll(stdout, record)) {
            ReportWriteFailure();
            return kSearchError;
        }
    }
    return SearchFinished(anyMatch);
}

// Every Files line at which successive Locate presses stop: "f TAB g TAB s TAB line".
int Locate(const tarnwick::NdxArguments& arguments) {
    const std::optional<tarnwick::LoadResult> loaded = LoadOrSayWhy(arguments.files.front());
    if (!loaded) return kSearchError;
    const tarnwick::Catalogue& catalogue = *loaded->catalogue;
    const auto pattern = tarnwick::SearchPattern::FromBytes(
        arguments.text, {arguments.matchCase, arguments.wholeWord});
    std::int32_t LocateIndex = 0;
    bool anyMatch = false;
    std::string record;
    while (const std::optional<tarnwick::LocateHit> hit = tarnwick::LocateStep(
               catalogue.Files, catalogue.FirstFile, catalogue.FirstGroup, pattern, LocateIndex)) {
        anyMatch = true;
        record.clear();
        for (const std::int32_t number : {hit->file, hit->group, hit->section}) {
            AppendNumber(record, number);
            record += '\t';
        }
        record += catalogue.Files[static_cast<std::size_t>(hit->file)];
        record += '\n';
        if (!WriteAll(stdout, record)) {
            ReportWriteFailure();
            return kSearchError;
        }
    }
    return SearchFinished(anyMatch);
}

}  // namespace

int main(int argc, char** argv) {
    // Output is streamed: a large buffer keeps a pass that prints a million lines cheap.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    using Action = tarnwick::NdxArguments::Action;
    const tarnwick::NdxArguments arguments =
        tarnwick::ParseNdxArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (arguments.action) {
        case Action::Help:
            return PrintAndSucceed(tarnwick::NdxUsage(arguments.helpTopic));
        case Action::Version:
            return PrintAndSucceed(std::string("tarnwick-ndx ") + tarnwick::kVersion + "\n");
        case Action::Dump:
            return Dump(arguments.files.front());
        case Action::Check:
            return Check(arguments.files);
        case Action::Find:
            return Find(arguments);
        case Action::Locate:
            return Locate(arguments);
        case Action::UsageError:
            break;
    }
    WriteAll(stderr, "tarnwick-ndx: " + arguments.error + "\n" + tarnwick::NdxUsage());
    return 2;
}

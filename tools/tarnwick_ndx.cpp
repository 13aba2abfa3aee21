// tarnwick-ndx: reads index files with the viewer's own loader, for scripts and for checking
// a collection before it is shipped. What it prints is made in the core (core/cli); this file
// runs the subcommands and writes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/index_summary.h"
#include "core/catalogue/member_path.h"
#include "core/cli/catalogue_dump.h"
#include "core/cli/check_findings.h"
#include "core/cli/find_printer.h"
#include "core/cli/find_sink.h"
#include "core/cli/member_error.h"
#include "core/cli/ndx_arguments.h"
#include "core/cli/ndx_help.h"
#include "core/cli/new_index.h"
#include "core/cli/shell_path.h"
#include "core/common/whole_file.h"
#include "core/search/engine/ordered_pass.h"
#include "core/search/locate_step.h"
#include "core/search/member_glob.h"
#include "core/search/regex_pattern.h"
#include "core/search/search_pattern.h"
#include "core/version.h"

namespace {

// A failed write of standard output, on every subcommand: an error (2), not a refusal (1)
// nor "no match" (1).
constexpr int kError = 2;

// fwrite rather than iostreams: index lines are bytes and must pass through untouched.
bool WriteAll(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool FlushOk(std::FILE* stream) {
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

// Standard output is buffered and standard error is not: what is pending on stdout goes
// first, so that the two keep their order where they meet (2>&1).
void SayOnStderr(std::string_view text) {
    std::fflush(stdout);
    WriteAll(stderr, text);
}

// A full disk or a closed pipe must not pass for success.
int ReportWriteFailure() {
    SayOnStderr("tarnwick-ndx: cannot write to standard output\n");
    return kError;
}

int Finish(int status) {
    return FlushOk(stdout) ? status : ReportWriteFailure();
}

int PrintAndSucceed(std::string_view text) {
    return WriteAll(stdout, text) ? Finish(0) : ReportWriteFailure();
}

// The loaded index, or none when it is refused; then stderr has said why.
std::optional<tarnwick::LoadResult> LoadOrSayWhy(const std::string& path) {
    tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
    if (result.loaded()) return result;
    SayOnStderr("tarnwick-ndx: " + tarnwick::IndexSummaryLine(path, result) + "\n");
    return std::nullopt;
}

// Names and index lines on standard output are escaped on a terminal and raw in a pipe.
bool OutputIsTerminal() {
    static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return terminal;
}

int Dump(const std::string& path) {
    const std::optional<tarnwick::LoadResult> loaded = LoadOrSayWhy(path);
    if (!loaded) return 1;
    // Line by line through stdio's buffer: the dump of a large index is never held whole.
    const bool written =
        tarnwick::WriteCatalogueDump(*loaded->catalogue, [](std::string_view line) {
            return OutputIsTerminal() ? WriteAll(stdout, tarnwick::ForOutput(line, true))
                                      : WriteAll(stdout, line);
        });
    return written ? Finish(0) : ReportWriteFailure();
}

int Check(const tarnwick::NdxArguments& arguments) {
    int status = 0;
    for (const std::string& path : arguments.files) {
        const tarnwick::LoadResult result = tarnwick::LoadIndexFile(path);
        if (!result.loaded()) status = 1;
        if (!WriteAll(stdout, tarnwick::IndexSummaryLine(path, result) + "\n"))
            return ReportWriteFailure();
        tarnwick::ByteBlock bytes;
        if (!tarnwick::ReadWholeFileBlock(path, bytes, tarnwick::IndexMemoryLimit()).ok())
            continue;  // the summary has said why
        const tarnwick::Result<std::string> folded = tarnwick::FullPath(path);
        const std::string fullPath = result.loaded() ? result.IndexPath
                                     : folded.ok()   ? folded.value()
                                                     : path;
        const std::vector<tarnwick::CheckFinding> findings = tarnwick::FindCheckWarnings(
            {bytes.data(), bytes.size()}, result, fullPath, arguments.unlisted);
        if (findings.empty()) continue;
        if (arguments.strict) status = 1;
        std::string warnings;
        for (const tarnwick::CheckFinding& finding : findings)
            warnings += tarnwick::FormatCheckWarning(path, finding) + "\n";
        SayOnStderr(warnings);
    }
    return Finish(status);
}

tarnwick::SearchPattern PatternOf(const tarnwick::NdxArguments& arguments) {
    const tarnwick::SearchOptions options{arguments.matchCase, arguments.wholeWord};
    return arguments.rawBytes ? tarnwick::SearchPattern::FromBytes(arguments.text, options)
                              : tarnwick::SearchPattern::FromTypedText(arguments.text, options);
}

// find's matcher: one fixed TEXT as Find text has it; a regular expression, or several -e
// TEXTs, on the regex engine. None when a pattern is invalid (said on stderr).
std::shared_ptr<const tarnwick::LineMatcher> FindMatcherOf(
    const tarnwick::NdxArguments& arguments) {
    if (!arguments.regex && arguments.patterns.empty())
        return std::make_shared<const tarnwick::SearchPattern>(PatternOf(arguments));
    tarnwick::RegexSource source;
    source.patterns =
        arguments.patterns.empty() ? std::vector<std::string>{arguments.text} : arguments.patterns;
    source.options = {arguments.matchCase, arguments.wholeWord};
    source.typed = !arguments.rawBytes;
    source.literal = !arguments.regex;
    auto compiled = tarnwick::RegexPattern::Compile(source);
    if (!compiled.ok()) {
        SayOnStderr("tarnwick-ndx: " + compiled.error() + "\n");
        return nullptr;
    }
    return std::move(compiled).value();
}

// The members that -g chooses; every member without it.
tarnwick::MemberGlob GlobOf(const tarnwick::NdxArguments& arguments) {
    tarnwick::MemberGlob glob;
    for (const std::string& list : arguments.globs) glob.Add(list);
    return glob;
}

// What a search over several indexes comes to: a refused index is an error (2) even when
// another index matched, as grep counts an unreadable file.
struct SearchTally {
    bool anyMatch = false;
    bool anyError = false;
    bool writeFailed = false;

    int Status() const {
        if (writeFailed) return ReportWriteFailure();
        if (!FlushOk(stdout)) return ReportWriteFailure();
        return anyError ? kError : anyMatch ? 0 : 1;
    }
};

// A member that exists but could not be read: an error (2), as grep counts a file it cannot
// read, named by the path its matches would have been printed with.
void SayMemberError(std::string_view error, std::string_view fullPath, std::string_view shellPath,
                    SearchTally& tally) {
    tally.anyError = true;
    SayOnStderr("tarnwick-ndx: " + tarnwick::MemberErrorLine(error, fullPath, shellPath) + "\n");
}

// Every match of one whole Find text pass over one index, in Files order: members are read
// and searched on `threads` threads (0: the processors this process may use; 1: this one
// alone), and the output is the same at every count, byte for byte.
void FindInIndex(const std::string& indexArgument, const tarnwick::LineMatcher& pattern,
                 const tarnwick::MemberGlob& glob, std::size_t threads,
                 tarnwick::FindPrinter& printer, SearchTally& tally) {
    const std::optional<tarnwick::LoadResult> loaded = LoadOrSayWhy(indexArgument);
    if (!loaded) {
        tally.anyError = true;
        return;
    }
    tarnwick::IndexLocation index;
    index.SetIndexPath(loaded->IndexPath);
    tarnwick::PassOptions options;
    options.threads = threads;
    options.firstMatchOnly = printer.OneMatchPerMember();
    options.occurrences = printer.OccurrencesWanted();
    options.countOnly = printer.CountsOnly();
    tarnwick::IndexLocation where = index;  // the member's full path, for its errors
    // A member whose search or printing ran out of memory.
    const auto tooLarge = [&](const tarnwick::MemberInfo& member) {
        where.IndexPath.replace(where.IndexNamePart, std::string::npos, member.name);
        SayMemberError(
            "Cannot search file \"" + where.IndexPath + "\": it is too large to hold in memory",
            where.IndexPath, tarnwick::ShellPath(indexArgument, member.name), tally);
    };
    tarnwick::FindPrintSink sink(
        printer, indexArgument, [](std::string_view text) { return WriteAll(stdout, text); },
        [&](const tarnwick::MemberInfo& member, const std::string_view* readError,
            bool outOfMemory) {
            if (outOfMemory) return tooLarge(member);
            where.IndexPath.replace(where.IndexNamePart, std::string::npos, member.name);
            const std::optional<std::string> error =
                readError        ? std::optional<std::string>(*readError)
                : member.skipped ? tarnwick::ExistingMemberError(where.IndexPath, *member.skipped)
                                 : std::nullopt;
            if (error)
                SayMemberError(*error, where.IndexPath,
                               tarnwick::ShellPath(indexArgument, member.name), tally);
        });
    const tarnwick::TextLines& files = loaded->catalogue->Files;
    try {
        if (glob.empty()) {
            tarnwick::OrderedPass(files, index, pattern, options).Run(sink);
        } else {
            const tarnwick::ChosenMembers chosen =
                tarnwick::ChooseMembers(files, {0, files.size()}, glob);
            tarnwick::OrderedPass(chosen.files, index, pattern, options).Run(sink);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory in the search of a member (its occurrences, say): that member is named.
        if (sink.currentMember().name.empty()) throw;
        tooLarge(sink.currentMember());
    }
    if (sink.anyMatch()) tally.anyMatch = true;
    if (sink.writeFailed()) tally.writeFailed = true;
}

int Find(const tarnwick::NdxArguments& arguments) {
    const std::shared_ptr<const tarnwick::LineMatcher> matcher = FindMatcherOf(arguments);
    if (!matcher) return kError;
    const tarnwick::LineMatcher& pattern = *matcher;
    tarnwick::FindPrintOptions options;
    options.count = arguments.count;
    options.filesWithMatches = arguments.filesWithMatches;
    options.nullAfterPath = arguments.nullAfterPath;
    options.context = arguments.context;
    options.before = arguments.before;
    options.after = arguments.after;
    options.color = tarnwick::UseColor(arguments.color == tarnwick::NdxArguments::Color::Always,
                                       arguments.color == tarnwick::NdxArguments::Color::Never,
                                       OutputIsTerminal(), std::getenv("NO_COLOR"));
    options.escapeNames = OutputIsTerminal();
    tarnwick::FindPrinter printer(options);
    const tarnwick::MemberGlob glob = GlobOf(arguments);
    SearchTally tally;
    for (const std::string& index : arguments.files) {
        FindInIndex(index, pattern, glob, arguments.threads, printer, tally);
        if (tally.writeFailed) break;
    }
    return tally.Status();
}

void AppendNumber(std::string& out, std::int32_t value) {
    out += std::to_string(value);
}

// Every Files line at which successive Locate presses stop: "f TAB g TAB s TAB line", after
// "INDEX:" when there are several indexes.
int Locate(const tarnwick::NdxArguments& arguments) {
    const tarnwick::SearchPattern pattern = PatternOf(arguments);
    const tarnwick::MemberGlob glob = GlobOf(arguments);
    const bool named = arguments.files.size() > 1;
    SearchTally tally;
    std::string record;
    for (const std::string& path : arguments.files) {
        const std::optional<tarnwick::LoadResult> loaded = LoadOrSayWhy(path);
        if (!loaded) {
            tally.anyError = true;
            continue;
        }
        const tarnwick::Catalogue& catalogue = *loaded->catalogue;
        std::int32_t locateIndex = 0;
        while (const std::optional<tarnwick::LocateHit> hit =
                   tarnwick::LocateStep(catalogue.Files, catalogue.FirstFile, catalogue.FirstGroup,
                                        pattern, locateIndex)) {
            // A press goes on past a member that -g leaves out, as if its line did not match.
            if (!glob.empty() && !glob.Chooses(tarnwick::MemberNameOfFilesLine(
                                     catalogue.Files[static_cast<std::size_t>(hit->file)])))
                continue;
            tally.anyMatch = true;
            record.clear();
            if (named) {
                record += tarnwick::ForOutput(path, OutputIsTerminal());
                record += arguments.nullAfterPath ? '\0' : ':';
            }
            for (const std::int32_t number : {hit->file, hit->group, hit->section}) {
                AppendNumber(record, number);
                record += '\t';
            }
            record += tarnwick::ForOutput(catalogue.Files[static_cast<std::size_t>(hit->file)],
                                          OutputIsTerminal());
            record += '\n';
            if (!WriteAll(stdout, record)) {
                tally.writeFailed = true;
                return tally.Status();
            }
        }
    }
    return tally.Status();
}

// A starting index for the files of DIR, on stdout; it writes no file itself.
int New(const tarnwick::NdxArguments& arguments) {
    const tarnwick::NewIndexOfDirectory made =
        tarnwick::MakeNewIndexOfDirectory(arguments.files.empty() ? "" : arguments.files.front());
    if (made.error) {
        SayOnStderr("tarnwick-ndx: " + *made.error + "\n");
        return 1;
    }
    // On a terminal the names of the Files lines are escaped; redirected, the index holds them
    // as they are, so that the viewer finds the files.
    std::string shown;
    for (std::size_t start = 0; start < made.text.size();) {
        const std::size_t end = std::min(made.text.find('\n', start), made.text.size() - 1) + 1;
        shown += tarnwick::ForOutput(std::string_view(made.text).substr(start, end - start),
                                     OutputIsTerminal());
        start = end;
    }
    if (!WriteAll(stdout, shown)) return ReportWriteFailure();
    if (!made.warnings.empty()) SayOnStderr(made.warnings);
    return Finish(0);
}

}  // namespace

int main(int argc, char** argv) {
    // Output is streamed: a large buffer keeps a pass that prints a million lines cheap.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    using Action = tarnwick::NdxArguments::Action;
    const tarnwick::NdxArguments arguments =
        tarnwick::ParseNdxArguments(std::vector<std::string>(argv + 1, argv + argc));
    // A member or a line too large for memory is refused where it is met; this is the last word
    // for whatever allocation fails elsewhere, which would otherwise abort.
    try {
        switch (arguments.action) {
            case Action::Help:
                return PrintAndSucceed(tarnwick::NdxUsage(arguments.subcommand));
            case Action::Version:
                return PrintAndSucceed(std::string("tarnwick-ndx ") + tarnwick::kVersion + "\n");
            case Action::Dump:
                return Dump(arguments.files.front());
            case Action::Check:
                return Check(arguments);
            case Action::Find:
                return Find(arguments);
            case Action::Locate:
                return Locate(arguments);
            case Action::New:
                return New(arguments);
            case Action::UsageError:
                break;
        }
    } catch (const std::bad_alloc&) {
        SayOnStderr("tarnwick-ndx: out of memory\n");
        return kError;
    }
    SayOnStderr(tarnwick::NdxUsageErrorText(arguments));
    return kError;
}

/*
 * Turns the words of a command line into one NdxArguments value, and supplies the help texts.
 * Parsing runs in two stages: a single pass sorts the words into operands and option settings,
 * then the first operand is taken as the subcommand and decides which settings and how many
 * operands are allowed. A malformed option ends the pass at once, while a misplaced one is noticed
 * only in the second stage, since options may come before the subcommand. Errors are returned as a
 * value with their message, not thrown.
 */
#include "tools/ndx_arguments.h"

#include <optional>
#include <utility>

namespace tarnwick {
namespace {

// The other fields keep their defaults, so nothing parsed before the error reaches the caller.
NdxArguments UsageError(std::string error) {
    NdxArguments arguments;
    arguments.action = NdxArguments::Action::UsageError;
    arguments.error = std::move(error);
    return arguments;
}

// A thread count for -j: a decimal number from 1 on.
std::optional<std::size_t> ThreadCount(const std::string& word) {
    // These tests keep std::stoul from throwing: it gets at least one digit, nothing but digits,
    // and at most 999999. They also refuse signs and blanks, which std::stoul would accept in
    // front of a number. Leading zeros count towards the six characters, so "000004" gives 4 but
    // "0000004" is refused.
    if (word.empty() || word.size() > 6 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::size_t count = std::stoul(word);
    if (count == 0) return std::nullopt;
    return count;
}

}  // namespace

// The words must not include the program name, as the first operand is read as the subcommand. For
// example, "-cw", "find", "pivot", "a.ndx" sets both flags and leaves three operands, which end up
// as action Find, text "pivot" and files holding "a.ndx".
NdxArguments ParseNdxArguments(const std::vector<std::string>& words) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    bool matchCase = false;
    bool wholeWord = false;
    // Empty means that no count was given, which the check against the subcommand relies on. When
    // the option is repeated, the last count wins.
    std::optional<std::size_t> threads;
    const char* threadsOption = nullptr;        // set while its value is the next word
    std::optional<NdxArguments::Action> early;  // --help or --version, whichever came first
    for (const std::string& word : words) {
        // A pending value is taken before the word is tested for anything else, so "-j --help" is
        // an error about '--help' and not a request for help.
        if (threadsOption && !early) {
            threads = ThreadCount(word);
            if (!threads)
                return UsageError(std::string(threadsOption) +
                                  " takes a number of threads from 1 on, not '" + word + "'");
            threadsOption = nullptr;
        } else if (optionsEnded || word.size() < 2 || word[0] != '-') {
            // The size test lets "" and "-" through as operands and guards the look at word[0].
            // This branch stands before the one for early so that "--help find" still collects
            // "find" as the topic.
            operands.push_back(word);
        } else if (early) {
            continue;  // only the subcommand matters now, for the help topic
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help") {
            early = NdxArguments::Action::Help;
        } else if (word == "--version") {
            early = NdxArguments::Action::Version;
        } else if (word == "--match-case") {
            matchCase = true;
        } else if (word == "--whole-word") {
            wholeWord = true;
        } else if (word == "-j" || word == "--threads") {
            // Points to a literal, so it stays valid after this word, and the messages can repeat
            // the spelling that was used.
            threadsOption = word == "-j" ? "-j" : "--threads";
        } else if (word.starts_with("-j") || word.starts_with("--threads=")) {
            // Skips "-j" (2 characters) or "--threads=" (10), so "-j4" and "--threads=4" both
            // leave "4". A bare "--threads=" leaves an empty value, which ThreadCount refuses.
            const std::string value = word.substr(word[1] == 'j' ? 2 : 10);
            threads = ThreadCount(value);
            if (!threads)
                return UsageError("-j takes a number of threads from 1 on, not '" + value + "'");
        } else if (word[1] != '-' && word.find_first_not_of("hcw", 1) == std::string::npos) {
            // Every letter is known to be h, c or w by now; one foreign letter, as in "-cx", makes
            // the whole word an unknown option. The loop stops at h, since the flags no longer
            // matter once help is chosen.
            for (std::size_t k = 1; k < word.size() && !early; ++k) {
                if (word[k] == 'h') early = NdxArguments::Action::Help;
                if (word[k] == 'c') matchCase = true;
                if (word[k] == 'w') wholeWord = true;
            }
        } else {
            return UsageError("unknown option '" + word + "'");
        }
    }

    // Comes before the checks below, so help and version need no subcommand and no valid operand
    // count. An option error met earlier in the words still wins: "--bogus --help" is a usage
    // error, "--help --bogus" shows help.
    if (early) {
        NdxArguments arguments;
        arguments.action = *early;
        if (!operands.empty()) arguments.helpTopic = operands.front();
        return arguments;
    }
    // Still set only when the option was the last word and no value followed.
    if (threadsOption) return UsageError(std::string(threadsOption) + " needs a number of threads");
    if (operands.empty()) return UsageError("no subcommand given");
    NdxArguments arguments;
    // A reference into operands, which must not change from here on. The test for an empty list
    // above makes both front() and begin() + 1 valid.
    const std::string& subcommand = operands.front();
    arguments.files.assign(operands.begin() + 1, operands.end());
    // The option checks run before the subcommand is known to exist, so "-c bogus" is reported as
    // a misplaced -c, not as an unknown subcommand.
    const bool searches = subcommand == "find" || subcommand == "locate";
    if ((matchCase || wholeWord) && !searches)
        return UsageError("-c and -w go with find and locate only");
    if (threads && subcommand != "find") return UsageError("-j goes with find only");
    if (subcommand == "dump") {
        if (arguments.files.size() != 1) return UsageError("dump takes exactly one INDEX");
        arguments.action = NdxArguments::Action::Dump;
    } else if (subcommand == "check") {
        if (arguments.files.empty()) return UsageError("check takes at least one INDEX");
        arguments.action = NdxArguments::Action::Check;
    } else if (searches) {
        if (arguments.files.size() != 2)
            return UsageError(subcommand + " takes exactly one TEXT and one INDEX");
        arguments.action =
            subcommand == "find" ? NdxArguments::Action::Find : NdxArguments::Action::Locate;
        // The two operands arrive together in files, TEXT first. TEXT is copied out before it is
        // erased, which leaves INDEX as the only entry.
        arguments.text = arguments.files.front();
        arguments.files.erase(arguments.files.begin());
        arguments.matchCase = matchCase;
        arguments.wholeWord = wholeWord;
        // ThreadCount refuses 0, so a 0 here can only mean that no count was given.
        arguments.threads = threads.value_or(0);
    } else {
        return UsageError("unknown subcommand '" + subcommand + "'");
    }
    return arguments;
}

std::string NdxUsage() {
    return "Usage: tarnwick-ndx [OPTION]... dump INDEX\n"
           "       tarnwick-ndx [OPTION]... check INDEX...\n"
           "       tarnwick-ndx [OPTION]... find [-c] [-w] [--] TEXT INDEX\n"
           "       tarnwick-ndx [OPTION]... locate [-c] [-w] [--] TEXT INDEX\n"
           "Reads Tarnwick index files (.ndx) the way the viewer reads them.\n"
           "\n"
           "  dump INDEX        print the Notes, Sections, Groups and Files lists and the\n"
           "                    FirstGroup and FirstFile tables, lines exactly as stored\n"
           "  check INDEX...    print one summary line per index: its counts, or why it\n"
           "                    was refused\n"
           "  find TEXT INDEX   print every line of the member files that holds TEXT, as\n"
           "                    Find text finds them (see tarnwick-ndx find --help)\n"
           "  locate TEXT INDEX print every Files line that holds TEXT, as Locate file\n"
           "                    stops at them (see tarnwick-ndx locate --help)\n"
           "\n"
           "  -h, --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "  --                treat every later argument as a file name or TEXT\n"
           "\n"
           "Exit status: dump and check: 0 when every index loads, 1 when one is refused or\n"
           "cannot be read; find and locate: 0 when anything matched, 1 when nothing did,\n"
           "2 when the index is refused; 2 for a usage error.\n";
}

// The options common to find and locate are kept in one string that ends both texts; find puts its
// -j paragraph in front of it. An empty topic, as from a plain --help, matches neither name and
// gets the general text.
std::string NdxUsage(const std::string& subcommand) {
    const std::string options =
        "  -c, --match-case  letters must match in case (otherwise A-Z and a-z are the\n"
        "                    same; no other byte is folded)\n"
        "  -w, --whole-word  TEXT must not have an ASCII letter or digit just before or\n"
        "                    just after it\n"
        "  -h, --help        show this help and exit\n"
        "  --                treat every later argument as TEXT or INDEX\n"
        "\n"
        "TEXT is taken as bytes exactly as given, and may be empty.\n"
        "Exit status: 0 when anything matched, 1 when nothing did, 2 when the index is\n"
        "refused or for a usage error.\n";
    if (subcommand == "find")
        return "Usage: tarnwick-ndx find [-c|--match-case] [-w|--whole-word] [--] TEXT INDEX\n"
               "Searches the member files of INDEX as the viewer's Find text does: file after\n"
               "file in the order of the Files list, line after line, each matching line once.\n"
               "Prints one line per match: the member name, ':', the line number (from 1),\n"
               "':', the line's bytes exactly. Lines end at CR LF, CR or LF; a NUL ends a file.\n"
               "Members that do not exist are passed over; members that cannot be read are\n"
               "named on standard error.\n"
               "\n"
               "  -j, --threads N   search with N threads (default: the processors this\n"
               "                    process may use); the output is the same for every N\n" +
               options;
    if (subcommand == "locate")
        return "Usage: tarnwick-ndx locate [-c|--match-case] [-w|--whole-word] [--] TEXT INDEX\n"
               "Searches the Files lines of INDEX (marker, name and description) as the\n"
               "viewer's Locate file does, and prints one line for each line it stops at:\n"
               "f TAB g TAB s TAB line, where f, g and s are the lines (from 0) that it selects\n"
               "in the Files, Groups and Sections lists, and line is the Files line's bytes.\n"
               "\n" +
               options;
    return NdxUsage();
}

}  // namespace tarnwick

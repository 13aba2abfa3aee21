#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnwick {

// The command line of tarnwick-ndx, read the conventional way: options may stand before or
// after the subcommand, the first of --help and --version wins, and "--" makes every later
// word an operand (so a file or a search text may be called "-x"). A lone "-" is an operand,
// and so is the empty word (find and locate accept an empty TEXT). Short options may be
// bundled ("-cw").
struct NdxArguments {
    enum class Action { Help, Version, Dump, Check, Find, Locate, UsageError };

    Action action = Action::UsageError;
    std::vector<std::string> files;  // the INDEX operands of dump and check; find and locate: one
    std::string error;               // what was wrong, for Action::UsageError
    std::string helpTopic;           // Help: the subcommand named with it, if any
    std::string text;                // find and locate: TEXT, bytes exactly as given
    bool matchCase = false;          // find and locate: -c, --match-case
    bool wholeWord = false;          // find and locate: -w, --whole-word
    std::size_t threads = 0;         // find: -j N, --threads N; 0: the processors it may use
};

NdxArguments ParseNdxArguments(const std::vector<std::string>& words);

// The text of --help; also printed, on stderr, after a usage error.
std::string NdxUsage();
// The text of `tarnwick-ndx SUBCOMMAND --help`; NdxUsage() for any other topic.
std::string NdxUsage(const std::string& subcommand);

}  // namespace tarnwick

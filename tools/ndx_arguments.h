#pragma once

#include <string>
#include <vector>

namespace tarnwick {

// The command line of tarnwick-ndx, read the conventional way: options may stand before or
// after the subcommand, the first of --help and --version wins, and "--" makes every later
// word an operand (so a file may be called "-x"). A lone "-" is an operand.
struct NdxArguments {
    enum class Action { Help, Version, Dump, Check, UsageError };

    Action action = Action::UsageError;
    std::vector<std::string> files;  // the INDEX operands of dump and check
    std::string error;               // what was wrong, for Action::UsageError
};

NdxArguments ParseNdxArguments(const std::vector<std::string>& words);

// The text of --help; also printed, on stderr, after a usage error.
std::string NdxUsage();

}  // namespace tarnwick

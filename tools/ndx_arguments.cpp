#include "tools/ndx_arguments.h"

#include <utility>

namespace tarnwick {
namespace {

NdxArguments UsageError(std::string error) {
    NdxArguments arguments;
    arguments.action = NdxArguments::Action::UsageError;
    arguments.error = std::move(error);
    return arguments;
}

}  // namespace

NdxArguments ParseNdxArguments(const std::vector<std::string>& words) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (const std::string& word : words) {
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            NdxArguments arguments;
            arguments.action = NdxArguments::Action::Help;
            return arguments;
        } else if (word == "--version") {
            NdxArguments arguments;
            arguments.action = NdxArguments::Action::Version;
            return arguments;
        } else {
            return UsageError("unknown option '" + word + "'");
        }
    }

    if (operands.empty()) return UsageError("no subcommand given");
    NdxArguments arguments;
    const std::string& subcommand = operands.front();
    arguments.files.assign(operands.begin() + 1, operands.end());
    if (subcommand == "dump") {
        if (arguments.files.size() != 1) return UsageError("dump takes exactly one INDEX");
        arguments.action = NdxArguments::Action::Dump;
    } else if (subcommand == "check") {
        if (arguments.files.empty()) return UsageError("check takes at least one INDEX");
        arguments.action = NdxArguments::Action::Check;
    } else {
        return UsageError("unknown subcommand '" + subcommand + "'");
    }
    return arguments;
}

std::string NdxUsage() {
    return "Usage: tarnwick-ndx [OPTION]... dump INDEX\n"
           "       tarnwick-ndx [OPTION]... check INDEX...\n"
           "Reads Tarnwick index files (.ndx) the way the viewer reads them.\n"
           "\n"
           "  dump INDEX        print the Notes, Sections, Groups and Files lists and the\n"
           "                    FirstGroup and FirstFile tables, lines exactly as stored\n"
           "  check INDEX...    print one summary line per index: its counts, or why it\n"
           "                    was refused\n"
           "\n"
           "  -h, --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "  --                treat every later argument as a file name\n"
           "\n"
           "Exit status: 0 when every index loads, 1 when one is refused or cannot be\n"
           "read, 2 for a usage error.\n";
}

}  // namespace tarnwick

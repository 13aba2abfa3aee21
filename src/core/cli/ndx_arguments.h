#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnwick {

// The command line of tarnwick-ndx, read the conventional way: options may stand before or
// after the subcommand, the first of --help and --version wins, and "--" makes every later
// word an operand (so a file or a search text may be called "-x"). A lone "-" is an operand,
// and so is the empty word (find and locate accept an empty TEXT). Short options may be
// bundled ("-iw", "-wC2"); an option's number follows it in the same word or the next one
// ("-A 2", "-A2", "--after-context=2", "--after-context 2"). The letters are grep's and
// ripgrep's, so that habits carry over; of -s and -i the last one given wins.
struct NdxArguments {
    enum class Action { Help, Version, Dump, Check, Find, Locate, New, UsageError };
    enum class Color { Auto, Always, Never };

    Action action = Action::UsageError;
    // The subcommand word, when there is one: the help topic, and the help a usage error
    // points to.
    std::string subcommand;
    // dump: one INDEX; check: one INDEX or more; find, locate: the INDEXes given, or else
    // "Pellicor.ndx" (of the current directory); new: DIR, or none.
    std::vector<std::string> files;
    std::string error;  // what was wrong, for Action::UsageError: one line, control bytes escaped
    std::string text;   // find and locate: TEXT, bytes exactly as given
    // find: the -e TEXTs in order, each exactly as given; when there are any, every operand
    // after the subcommand is an INDEX and `text` is empty.
    std::vector<std::string> patterns;
    // find and locate: the -g GLOBs in order, each a list as MemberGlob takes it; none: every
    // member.
    std::vector<std::string> globs;

    // find and locate
    bool matchCase = false;      // -s, --match-case (-i, --ignore-case undoes it)
    bool wholeWord = false;      // -w, --whole-word
    bool rawBytes = false;       // --bytes: TEXT is bytes, not typed text
    bool regex = false;          // find: -E, --extended-regexp (-F, --fixed-strings undoes it)
    bool nullAfterPath = false;  // -0, --null
    // find only
    bool count = false;             // -c, --count
    bool filesWithMatches = false;  // -l, --files-with-matches (over -c)
    std::size_t before = 0;         // -B N, -C N (-B wins, in any order)
    std::size_t after = 0;          // -A N, -C N (-A wins, in any order)
    bool context = false;           // -A, -B or -C given, even 0: "--" between groups
    Color color = Color::Auto;      // --color[=WHEN]
    std::size_t threads = 0;        // -j N, --threads N; 0: the processors it may use
    // check only
    bool strict = false;    // --strict: a warning fails the check
    bool unlisted = false;  // --unlisted: name each file that the index does not list
};

NdxArguments ParseNdxArguments(const std::vector<std::string>& words);

// What a usage error prints on stderr: the error, then where to read more.
//   "tarnwick-ndx: unknown option '-x'\nTry 'tarnwick-ndx find --help'.\n"
// The hint names the subcommand when it is one; otherwise the general help.
std::string NdxUsageErrorText(const NdxArguments& arguments);

}  // namespace tarnwick

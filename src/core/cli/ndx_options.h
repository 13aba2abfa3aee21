#pragma once

#include <cstddef>
#include <string_view>

// The options of tarnwick-ndx in one table: the command line is read by it (ndx_arguments)
// and each option's line of --help is made from it (ndx_help), so the two cannot part.

namespace tarnwick::ndx_options {

// The most threads -j takes: more than a pass could use (it reads at most a few hundred
// members ahead), few enough that a slip of the finger starts no storm of threads.
inline constexpr std::size_t kMostThreads = 1024;

// The subcommands an option goes with; kGeneral is the help of no subcommand.
enum Goes : unsigned {
    kDump = 1,
    kCheck = 2,
    kFind = 4,
    kLocate = 8,
    kNew = 16,
    kGeneral = 32,
    kSearches = kFind | kLocate,
    kAll = kDump | kCheck | kFind | kLocate | kNew,
};

enum class Value { None, Lines, Threads, When, Text, Glob };

enum class Name {
    Help,
    Version,
    MatchCase,
    IgnoreCase,
    WholeWord,
    LineNumber,
    Bytes,
    Count,
    FilesWithMatches,
    After,
    Before,
    Context,
    Null,
    Color,
    Threads,
    Strict,
    Unlisted,
    ExtendedRegexp,
    FixedStrings,
    Regexp,
    Glob,
};

// What the help of the subcommands in `goes` says of an option: lines of at most 54 columns,
// the later ones set under the first.
struct OptionHelp {
    unsigned goes = 0;
    std::string_view text;
};

struct OptionRule {
    Name name;
    char letter;  // '\0': long form only
    std::string_view longName;
    Value value;
    unsigned goes;  // the subcommands that take it
    // The first of these whose goes holds the subcommand is its help line there; none (an
    // alias): the option is not shown.
    OptionHelp help[2] = {};
};

// In the order the help lists them; laid out by hand, each option's help under it.
// clang-format off
inline constexpr OptionRule kOptions[] = {
    {Name::MatchCase, 's', "match-case", Value::None, kSearches,
     {{kSearches, "letters must match in case"}}},
    {Name::IgnoreCase, 'i', "ignore-case", Value::None, kSearches,
     {{kSearches, "A-Z and a-z are the same, no other byte is folded\n"
                  "(the default)"}}},
    {Name::WholeWord, 'w', "whole-word", Value::None, kSearches,
     {{kSearches, "TEXT must not have an ASCII letter or digit just\n"
                  "before or just after it; '_' is not a letter, so\n"
                  "-w ints matches swap_ints"}}},
    {Name::LineNumber, 'n', "line-number", Value::None, kSearches,
     {{kSearches, "accepted for grep's sake: lines are always numbered"}}},
    {Name::Bytes, '\0', "bytes", Value::None, kSearches,
     {{kSearches, "take TEXT as bytes exactly as given"}}},
    {Name::ExtendedRegexp, 'E', "extended-regexp", Value::None, kFind,
     {{kFind, "TEXT is a regular expression (RE2's syntax)"}}},
    {Name::FixedStrings, 'F', "fixed-strings", Value::None, kFind,
     {{kFind, "TEXT is fixed text (the default)"}}},
    {Name::Regexp, 'e', "regexp", Value::Text, kFind,
     {{kFind, "look for TEXT; give it again for more: a line matches\n"
              "when any of them does; TEXT may begin with '-'"}}},
    {Name::Glob, 'g', "glob", Value::Glob, kSearches,
     {{kFind, "search only the members whose name matches GLOB\n"
              "(*, ?, [a-z]; A-Z and a-z match either case); a\n"
              "leading ! leaves them out instead. Give it again\n"
              "or list several split by commas: the last glob\n"
              "that matches a name decides"},
      {kLocate, "stop only at members whose name matches GLOB, as\n"
                "find -g takes it"}}},
    {Name::Count, 'c', "count", Value::None, kFind,
     {{kFind, "print PATH:N for each member with a match, N the\n"
              "number of its matching lines"}}},
    {Name::FilesWithMatches, 'l', "files-with-matches", Value::None, kFind,
     {{kFind, "print the path of each member with a match"}}},
    {Name::After, 'A', "after-context", Value::Lines, kFind,
     {{kFind, "print N lines after each matching line"}}},
    {Name::Before, 'B', "before-context", Value::Lines, kFind,
     {{kFind, "print N lines before each matching line"}}},
    {Name::Context, 'C', "context", Value::Lines, kFind,
     {{kFind, "print N lines before and after (-A and -B win over\n"
              "it); a context line is PATH-LINE-TEXT, and a line\n"
              "'--' stands between groups of lines that do not\n"
              "meet, even with N 0"}}},
    {Name::Null, '0', "null", Value::None, kSearches,
     {{kFind, "write a NUL after each path instead of ':' (with -l,\n"
              "instead of the line end)"},
      {kLocate, "write a NUL after the path of INDEX instead of ':'"}}},
    {Name::Threads, 'j', "threads", Value::Threads, kFind,
     {{kFind, "search with N threads, 1 to 1024 (default: the\n"
              "processors this process may use); the output is the\n"
              "same for every N"}}},
    {Name::Color, '\0', "color", Value::When, kFind,
     {{kFind, "colour paths, line numbers and matches: WHEN is\n"
              "auto (the default: only on a terminal, and never\n"
              "when NO_COLOR is set), always or never"}}},
    {Name::Color, '\0', "colour", Value::When, kFind},
    {Name::Strict, '\0', "strict", Value::None, kCheck,
     {{kCheck, "a warning fails the check (exit status 1)"}}},
    {Name::Unlisted, '\0', "unlisted", Value::None, kCheck,
     {{kCheck, "name each file that the index does not list"}}},
    {Name::Help, 'h', "help", Value::None, kAll,
     {{kAll | kGeneral, "show this help and exit"}}},
    {Name::Version, '\0', "version", Value::None, kAll,
     {{kGeneral, "show the version and exit"}}},
};
// clang-format on

}  // namespace tarnwick::ndx_options

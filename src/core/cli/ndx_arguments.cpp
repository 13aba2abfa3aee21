#include "core/cli/ndx_arguments.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "core/cli/shell_path.h"

namespace tarnwick {
namespace {

constexpr const char* kDefaultIndex = "Pellicor.ndx";

using Action = NdxArguments::Action;

// The subcommands an option goes with.
enum Goes : unsigned {
    kDump = 1,
    kCheck = 2,
    kFind = 4,
    kLocate = 8,
    kNew = 16,
    kSearches = kFind | kLocate,
    kAll = kDump | kCheck | kFind | kLocate | kNew,
};

enum class Value { None, Lines, Threads, When, Text };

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
};

struct OptionRule {
    Name name;
    char letter;  // '\0': long form only
    std::string_view longName;
    Value value;
    unsigned goes;
};

constexpr OptionRule kOptions[] = {
    {Name::Help, 'h', "help", Value::None, kAll},
    {Name::Version, '\0', "version", Value::None, kAll},
    {Name::MatchCase, 's', "match-case", Value::None, kSearches},
    {Name::IgnoreCase, 'i', "ignore-case", Value::None, kSearches},
    {Name::WholeWord, 'w', "whole-word", Value::None, kSearches},
    {Name::LineNumber, 'n', "line-number", Value::None, kSearches},
    {Name::Bytes, '\0', "bytes", Value::None, kSearches},
    {Name::Null, '0', "null", Value::None, kSearches},
    {Name::Count, 'c', "count", Value::None, kFind},
    {Name::FilesWithMatches, 'l', "files-with-matches", Value::None, kFind},
    {Name::After, 'A', "after-context", Value::Lines, kFind},
    {Name::Before, 'B', "before-context", Value::Lines, kFind},
    {Name::Context, 'C', "context", Value::Lines, kFind},
    {Name::Threads, 'j', "threads", Value::Threads, kFind},
    {Name::ExtendedRegexp, 'E', "extended-regexp", Value::None, kFind},
    {Name::FixedStrings, 'F', "fixed-strings", Value::None, kFind},
    {Name::Regexp, 'e', "regexp", Value::Text, kFind},
    {Name::Color, '\0', "color", Value::When, kFind},
    {Name::Color, '\0', "colour", Value::When, kFind},
    {Name::Strict, '\0', "strict", Value::None, kCheck},
    {Name::Unlisted, '\0', "unlisted", Value::None, kCheck},
};

const OptionRule* ByLetter(char letter) {
    for (const OptionRule& rule : kOptions)
        if (rule.letter == letter && letter != '\0') return &rule;
    return nullptr;
}

const OptionRule* ByLongName(std::string_view longName) {
    for (const OptionRule& rule : kOptions)
        if (rule.longName == longName) return &rule;
    return nullptr;
}

struct Subcommand {
    std::string_view word;
    Action action;
    unsigned goes;
};

constexpr Subcommand kSubcommands[] = {
    {"dump", Action::Dump, kDump}, {"check", Action::Check, kCheck},
    {"find", Action::Find, kFind}, {"locate", Action::Locate, kLocate},
    {"new", Action::New, kNew},
};

const Subcommand* FindSubcommand(std::string_view word) {
    for (const Subcommand& subcommand : kSubcommands)
        if (subcommand.word == word) return &subcommand;
    return nullptr;
}

// An option as it was written, for messages: "-A" or "--after-context".
std::string Spelled(const OptionRule& rule, bool asLetter) {
    return asLetter ? std::string{'-', rule.letter} : "--" + std::string(rule.longName);
}

std::optional<std::size_t> LineCount(std::string_view digits) {
    std::size_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// One option met on the command line, kept until the subcommand is known.
struct Given {
    const OptionRule* rule;
    std::string spelled;
    std::string value;
};

class Reader {
public:
    explicit Reader(const std::vector<std::string>& words) : words_(words) {}

    void Run() {
        bool optionsEnded = false;
        for (next_ = 0; next_ < words_.size();) {
            const std::string& word = words_[next_++];
            if (optionsEnded || word.size() < 2 || word[0] != '-') {
                operands_.push_back(word);
            } else if (early_) {
                continue;  // only the subcommand matters now, for the help topic
            } else if (word == "--") {
                optionsEnded = true;
            } else if (word[1] == '-') {
                LongOption(std::string_view(word).substr(2));
            } else {
                ShortOptions(word);
            }
        }
    }

    NdxArguments Result() {
        NdxArguments arguments;
        if (!operands_.empty()) arguments.subcommand = operands_.front();
        const Subcommand* subcommand = FindSubcommand(arguments.subcommand);
        if (early_ && error_.empty()) {
            arguments.action = *early_;
            return arguments;
        }
        if (!error_.empty()) return Fail(arguments, error_);
        if (!subcommand) {
            return Fail(arguments, operands_.empty()
                                       ? "no subcommand given"
                                       : "unknown subcommand '" + operands_.front() + "'");
        }
        for (const Given& given : given_) {
            if ((given.rule->goes & subcommand->goes) == 0)
                return Fail(arguments, "option '" + given.spelled + "' does not go with " +
                                           std::string(subcommand->word));
            Apply(given, arguments);
        }
        ApplyContext(arguments);
        arguments.files.assign(operands_.begin() + 1, operands_.end());
        const std::size_t operandCount = arguments.files.size();
        switch (subcommand->action) {
            case Action::Dump:
                if (operandCount != 1) return Fail(arguments, "dump takes exactly one INDEX");
                break;
            case Action::Check:
                if (operandCount == 0) return Fail(arguments, "check takes at least one INDEX");
                break;
            case Action::Find:
            case Action::Locate:
                if (!arguments.patterns.empty()) {
                    // -e gave the texts: every operand is an INDEX.
                    if (arguments.files.empty()) arguments.files.push_back(kDefaultIndex);
                    break;
                }
                if (operandCount == 0) return Fail(arguments, arguments.subcommand + " takes TEXT");
                arguments.text = arguments.files.front();
                arguments.files.erase(arguments.files.begin());
                // As the viewer starts: the collection of the current directory.
                if (arguments.files.empty()) arguments.files.push_back(kDefaultIndex);
                break;
            case Action::New:
                if (operandCount > 1) return Fail(arguments, "new takes at most one DIR");
                break;
            default:
                break;
        }
        arguments.action = subcommand->action;
        return arguments;
    }

private:
    // Takes `arguments` by reference: a message built from them is evaluated before the move.
    // The message echoes the user's words: escaped, it stays one line and cannot drive the
    // terminal.
    static NdxArguments Fail(NdxArguments& arguments, const std::string& error) {
        arguments.action = Action::UsageError;
        arguments.files.clear();
        arguments.text.clear();
        arguments.patterns.clear();
        arguments.error = EscapeControlBytes(error);
        return std::move(arguments);
    }

    void Error(std::string error) {
        if (error_.empty()) error_ = std::move(error);
    }

    void Take(const OptionRule& rule, std::string spelled, std::string value) {
        if (rule.name == Name::Help) {
            early_ = Action::Help;
        } else if (rule.name == Name::Version) {
            early_ = Action::Version;
        } else if (rule.value == Value::Lines && !LineCount(value)) {
            Error("option '" + spelled + "' takes a number of lines, not '" + value + "'");
        } else if (rule.value == Value::Threads &&
                   (value.size() > 6 || LineCount(value).value_or(0) == 0)) {
            Error("option '" + spelled + "' takes a number of threads from 1 on, not '" + value +
                  "'");
        } else if (rule.value == Value::When && value != "auto" && value != "always" &&
                   value != "never") {
            Error("option '" + spelled + "' takes auto, always or never, not '" + value + "'");
        } else {
            given_.push_back({&rule, std::move(spelled), std::move(value)});
        }
    }

    // The word after an option that needs one, or none at the end of the line.
    std::optional<std::string> NextWord() {
        if (next_ >= words_.size()) return std::nullopt;
        return words_[next_++];
    }

    void LongOption(std::string_view body) {
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const OptionRule* rule = ByLongName(name);
        const std::string spelled = "--" + std::string(name);
        if (!rule) return Error("unknown option '" + spelled + "'");
        if (rule->value == Value::None) {
            if (equals != std::string_view::npos)
                return Error("option '" + spelled + "' takes no value");
            return Take(*rule, spelled, {});
        }
        if (equals != std::string_view::npos)
            return Take(*rule, spelled, std::string(body.substr(equals + 1)));
        if (rule->value == Value::When) return Take(*rule, spelled, "auto");  // as grep does
        const std::optional<std::string> value = NextWord();
        if (!value)
            return Error("option '" + spelled + "' needs " +
                         (rule->value == Value::Text ? "a TEXT" : "a number"));
        Take(*rule, spelled, *value);
    }

    void ShortOptions(const std::string& word) {
        for (std::size_t k = 1; k < word.size() && !early_; ++k) {
            const OptionRule* rule = ByLetter(word[k]);
            if (!rule) {
                const std::string spelled{'-', word[k]};
                return Error("unknown option '" + spelled + "'");
            }
            if (rule->value == Value::None) {
                Take(*rule, Spelled(*rule, true), {});
                continue;
            }
            // A letter with a number takes the rest of the word, or else the next word.
            if (k + 1 < word.size()) return Take(*rule, Spelled(*rule, true), word.substr(k + 1));
            const std::optional<std::string> value = NextWord();
            if (!value)
                return Error("option '" + Spelled(*rule, true) + "' needs " +
                             (rule->value == Value::Text ? "a TEXT" : "a number of lines"));
            return Take(*rule, Spelled(*rule, true), *value);
        }
    }

    void Apply(const Given& given, NdxArguments& arguments) {
        const auto lines = [&given] { return LineCount(given.value).value_or(0); };
        switch (given.rule->name) {
            case Name::MatchCase:
                arguments.matchCase = true;
                break;
            case Name::IgnoreCase:
                arguments.matchCase = false;
                break;
            case Name::WholeWord:
                arguments.wholeWord = true;
                break;
            case Name::LineNumber:
                break;  // lines are always numbered
            case Name::Bytes:
                arguments.rawBytes = true;
                break;
            case Name::Count:
                arguments.count = true;
                break;
            case Name::FilesWithMatches:
                arguments.filesWithMatches = true;
                break;
            case Name::After:
                arguments.after = lines();
                afterGiven_ = true;
                break;
            case Name::Before:
                arguments.before = lines();
                beforeGiven_ = true;
                break;
            case Name::Context:
                contextLines_ = lines();
                break;
            case Name::Null:
                arguments.nullAfterPath = true;
                break;
            case Name::Threads:
                arguments.threads = lines();
                break;
            case Name::Color:
                arguments.color = given.value == "always"  ? NdxArguments::Color::Always
                                  : given.value == "never" ? NdxArguments::Color::Never
                                                           : NdxArguments::Color::Auto;
                break;
            case Name::Strict:
                arguments.strict = true;
                break;
            case Name::Unlisted:
                arguments.unlisted = true;
                break;
            case Name::ExtendedRegexp:
                arguments.regex = true;
                break;
            case Name::FixedStrings:
                arguments.regex = false;
                break;
            case Name::Regexp:
                arguments.patterns.push_back(given.value);
                break;
            case Name::Help:
            case Name::Version:
                break;
        }
    }

    // -C gives the lines on a side that -A or -B leave unsaid, whatever the order, as in grep.
    // Any of the three, even with 0, turns context output on: "--" between groups.
    void ApplyContext(NdxArguments& arguments) const {
        if (contextLines_) {
            if (!afterGiven_) arguments.after = *contextLines_;
            if (!beforeGiven_) arguments.before = *contextLines_;
        }
        arguments.context = contextLines_ || afterGiven_ || beforeGiven_;
    }

    const std::vector<std::string>& words_;
    std::size_t next_ = 0;
    std::vector<std::string> operands_;
    std::vector<Given> given_;
    std::optional<Action> early_;              // --help or --version, whichever came first
    std::string error_;                        // the first error met
    std::optional<std::size_t> contextLines_;  // the last -C
    bool afterGiven_ = false;
    bool beforeGiven_ = false;
};

const std::string kSearchTextRule =
    "TEXT, as a terminal gives it (UTF-8), is looked for in each line in the form the\n"
    "viewer shows that line in: as UTF-8 in a line that is valid UTF-8, as\n"
    "Windows-1252 in any other (a character that Windows-1252 lacks never matches\n"
    "there). TEXT that is not valid UTF-8, or given with --bytes, is looked for as\n"
    "the bytes given. TEXT may be empty: it matches every line that is not.\n";

const std::string kMatchOptions =
    "  -s, --match-case        letters must match in case\n"
    "  -i, --ignore-case       A-Z and a-z are the same, no other byte is folded\n"
    "                          (the default)\n"
    "  -w, --whole-word        TEXT must not have an ASCII letter or digit just\n"
    "                          before or just after it; '_' is not a letter, so\n"
    "                          -w ints matches swap_ints\n"
    "  -n, --line-number       accepted for grep's sake: lines are always numbered\n"
    "      --bytes             take TEXT as bytes exactly as given\n";

const std::string kRegexOptions =
    "  -E, --extended-regexp   TEXT is a regular expression (RE2's syntax)\n"
    "  -F, --fixed-strings     TEXT is fixed text (the default)\n"
    "  -e, --regexp TEXT       look for TEXT; give it again for more: a line matches\n"
    "                          when any of them does; TEXT may begin with '-'\n";

const std::string kRegexRule =
    "With -E, TEXT is a regular expression in RE2's syntax, found in linear time\n"
    "whatever the pattern and the line; -s, -i and -w keep their meaning (only A-Z\n"
    "and a-z fold; any occurrence with no letter or digit beside it will do). A\n"
    "pattern that matches the empty string, the empty one too, matches every line,\n"
    "empty lines included, as grep -E's does. An invalid pattern is named on\n"
    "standard error with the position of the fault.\n";

const std::string kEnd =
    "  -h, --help              show this help and exit\n"
    "  --                      treat every later argument as an operand\n";

}  // namespace

NdxArguments ParseNdxArguments(const std::vector<std::string>& words) {
    Reader reader(words);
    reader.Run();
    return reader.Result();
}

std::string NdxUsageErrorText(const NdxArguments& arguments) {
    const std::string help = FindSubcommand(arguments.subcommand)
                                 ? "tarnwick-ndx " + arguments.subcommand + " --help"
                                 : std::string("tarnwick-ndx --help");
    return "tarnwick-ndx: " + arguments.error + "\nTry '" + help + "'.\n";
}

std::string NdxUsage() {
    return "Usage: tarnwick-ndx [OPTION]... dump INDEX\n"
           "       tarnwick-ndx [OPTION]... check INDEX...\n"
           "       tarnwick-ndx [OPTION]... find [--] TEXT [INDEX]...\n"
           "       tarnwick-ndx [OPTION]... locate [--] TEXT [INDEX]...\n"
           "       tarnwick-ndx [OPTION]... new [DIR]\n"
           "Reads Tarnwick index files (.ndx) the way the viewer reads them.\n"
           "\n"
           "  dump INDEX          print the Notes, Sections, Groups and Files lists and the\n"
           "                      FirstGroup and FirstFile tables, lines exactly as stored\n"
           "  check INDEX...      print one summary line per index: its counts, or why it\n"
           "                      was refused; then warn of what the viewer cannot use\n"
           "  find TEXT INDEX...  print every line of the member files that holds TEXT, as\n"
           "                      Find text finds them\n"
           "  locate TEXT INDEX...  print every Files line that holds TEXT, as Locate file\n"
           "                      stops at them; find and locate search Pellicor.ndx of\n"
           "                      the current directory when no INDEX is given\n"
           "  new [DIR]           print a starting index for the files of DIR\n"
           "\n"
           "  -h, --help          show this help and exit\n"
           "      --version       show the version and exit\n"
           "  --                  treat every later argument as a file name or TEXT\n"
           "\n"
           "'tarnwick-ndx SUBCOMMAND --help' describes a subcommand and its options.\n"
           "Exit status: dump, check and new: 0 when every index loads (or DIR can be\n"
           "read), 1 when one is refused or cannot be read; find and locate: 0 when\n"
           "anything matched, 1 when nothing did, 2 when an index is refused or cannot be\n"
           "read (find: or a member that exists cannot be read); every subcommand: 2 for a\n"
           "usage error or when output cannot be written.\n";
}

std::string NdxUsage(const std::string& subcommand) {
    if (subcommand == "dump")
        return "Usage: tarnwick-ndx dump INDEX\n"
               "Prints the four lists the viewer builds from INDEX, each line after its number\n"
               "in brackets, then the FirstGroup and FirstFile tables that tie them together.\n"
               "Lines are printed byte for byte as stored.\n"
               "\n" +
               kEnd +
               "\n"
               "Exit status: 0 when INDEX loads, 1 when it is refused or cannot be read, 2 for\n"
               "a usage error or when output cannot be written.\n";
    if (subcommand == "check")
        return "Usage: tarnwick-ndx check [--strict] [--unlisted] INDEX...\n"
               "Prints one line for each INDEX on standard output: its counts, or why it was\n"
               "refused. Then, on standard error, one line per finding, INDEX:LINE: warning:\n"
               "TEXT, for what the viewer cannot use: a member that does not exist, is not a\n"
               "regular file or cannot be read, is a symbolic link to nothing (its target\n"
               "named) or in a loop of links, or exists only under another case; a name\n"
               "that runs past its 12 columns or holds a tab or other control byte; a last\n"
               "line without a line end; a section header written on one line; and how many\n"
               "files of the directory the index does not list.\n"
               "\n"
               "      --strict            a warning fails the check (exit status 1)\n"
               "      --unlisted          name each file that the index does not list\n" +
               kEnd +
               "\n"
               "Exit status: 0 when every index loads, warnings or not; 1 when one is refused\n"
               "or cannot be read, or with --strict has a warning; 2 for a usage error or when\n"
               "output cannot be written.\n";
    if (subcommand == "new")
        return "Usage: tarnwick-ndx new [DIR]\n"
               "Prints, on standard output, a starting index for the files of DIR (by default\n"
               "the current directory): the header lines, an empty notes block, one section\n"
               "and one group that holds every regular file other than .ndx files, in name\n"
               "order, each with an empty description. A name that does not fit the 12\n"
               "columns of the name field is left out and named on standard error. It writes\n"
               "no file: redirect its output, as in 'tarnwick-ndx new > Pellicor.ndx'.\n"
               "\n" +
               kEnd +
               "\n"
               "Exit status: 0 when DIR was read, 1 when it cannot be read, 2 for a usage\n"
               "error or when output cannot be written.\n";
    if (subcommand == "find")
        return "Usage: tarnwick-ndx find [OPTION]... [--] TEXT [INDEX]...\n"
               "       tarnwick-ndx find [OPTION]... -e TEXT... [--] [INDEX]...\n"
               "Searches the member files of each INDEX in turn (by default Pellicor.ndx of\n"
               "the current directory, as the viewer starts) as the viewer's Find text\n"
               "does: file after file in the order of the Files list, line after line, each\n"
               "matching line once. Prints one line per match: the member's path, ':', the\n"
               "line number (from 1), ':', the line's bytes exactly. The path is the\n"
               "directory of INDEX as given joined with the member's name, or the name alone\n"
               "when INDEX has no directory part. Lines end at CR LF, CR or LF; a NUL ends a\n"
               "file. Members that do not exist are passed over; members that exist but\n"
               "cannot be read are named on standard error by their PATH, and make the exit\n"
               "status 2.\n"
               "\n" +
               kMatchOptions + kRegexOptions +
               "  -c, --count             print PATH:N for each member with a match, N the\n"
               "                          number of its matching lines\n"
               "  -l, --files-with-matches  print the path of each member with a match\n"
               "  -A, --after-context N   print N lines after each matching line\n"
               "  -B, --before-context N  print N lines before each matching line\n"
               "  -C, --context N         print N lines before and after (-A and -B win over\n"
               "                          it); a context line is PATH-LINE-TEXT, and a line\n"
               "                          '--' stands between groups of lines that do not\n"
               "                          meet, even with N 0\n"
               "  -0, --null              write a NUL after each path instead of ':' (with -l,\n"
               "                          instead of the line end)\n"
               "  -j, --threads N         search with N threads (default: the processors this\n"
               "                          process may use); the output is the same for every N\n"
               "      --color[=WHEN]      colour paths, line numbers and matches: WHEN is\n"
               "                          auto (the default: only on a terminal, and never\n"
               "                          when NO_COLOR is set), always or never\n" +
               kEnd + "\n" + kSearchTextRule + kRegexRule +
               "Exit status: 0 when anything matched, 1 when nothing did, 2 when an index is\n"
               "refused or cannot be read, when a member that exists cannot be read, for an\n"
               "invalid regular expression, for a usage error or when output cannot be\n"
               "written.\n";
    if (subcommand == "locate")
        return "Usage: tarnwick-ndx locate [OPTION]... [--] TEXT [INDEX]...\n"
               "Searches the Files lines (marker, name and description) of each INDEX in turn,\n"
               "by default Pellicor.ndx of the current directory as the viewer starts, as the\n"
               "viewer's Locate file does, and prints one line for each line it stops at:\n"
               "f TAB g TAB s TAB line, where f, g and s are the lines (from 0) that it\n"
               "selects in the Files, Groups and Sections lists, and line is the Files line's\n"
               "bytes. With more than one INDEX, each line begins with the path of its INDEX\n"
               "and ':'.\n"
               "\n" +
               kMatchOptions +
               "  -0, --null              write a NUL after the path of INDEX instead of ':'\n" +
               kEnd + "\n" + kSearchTextRule +
               "Exit status: 0 when anything matched, 1 when nothing did, 2 when an index is\n"
               "refused or cannot be read, for a usage error or when output cannot be written.\n";
    return NdxUsage();
}

}  // namespace tarnwick

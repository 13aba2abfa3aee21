/*
 * Builds the --help texts from prose written here and option lines made from kOptions. NdxUsage
 * with a subcommand picks that one's text, and falls back to the general text for any other word.
 * Options chooses which options to show and with what wording, by the bit of the help being
 * printed, and AppendOption sets each in two columns. The prose is wrapped by hand, with its line
 * ends inside the strings, so a changed sentence has to be wrapped again.
 */
#include "core/cli/ndx_help.h"

#include <string_view>

#include "core/cli/ndx_options.h"

namespace tarnwick {
namespace {

using namespace ndx_options;

// Where an option's text starts: in a subcommand's help, and in the general one.
constexpr std::size_t kTextColumn = 26;
// The hand-written lines for the subcommands and "--" in NdxUsage() start their text at this
// column too, so a change here must be made there as well.
constexpr std::size_t kGeneralTextColumn = 22;

// The leading space is part of the result, because WHEN takes none: it is read only after '=', so
// the help must show "--color[=WHEN]" and not a separate word.
std::string_view ValueName(Value value) {
    switch (value) {
        case Value::Lines:
        case Value::Threads:
            return " N";
        case Value::When:
            return "[=WHEN]";
        case Value::Text:
            return " TEXT";
        case Value::Glob:
            return " GLOB";
        // An option without a value leaves the switch and gets an empty name, which adds nothing
        // to its line.
        case Value::None:
            break;
    }
    return {};
}

// "  -A, --after-context N   print N lines after each matching line", its later lines under
// the first; a spelling too wide for the column keeps two spaces before the text.
void AppendOption(const OptionRule& rule, std::string_view text, std::size_t column,
                  std::string& out) {
    // Both forms are 8 characters wide, so the long names line up whether or not an option has a
    // letter.
    std::string left =
        rule.letter != '\0' ? std::string("  -") + rule.letter + ", --" : std::string("      --");
    left += rule.longName;
    left += ValueName(rule.value);
    // "  -A, --after-context N" is 23 wide, so 3 spaces bring it to column 26. "  -l,
    // --files-with-matches" is 26 wide; 28 is over the column, so it gets 2 spaces and its text
    // starts at 28. The test also keeps column - left.size() from going below zero, which in an
    // unsigned type would be a huge count.
    left.append(left.size() + 2 > column ? 2 : column - left.size(), ' ');
    out += left;
    // One turn for each line of the text. The text has no line end of its own at the close: the
    // loop adds one after every line, the last included.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // On the last line end is npos, and substr cuts the oversized length down to what is left.
        out += text.substr(start, end - start);
        out += '\n';
        if (end == std::string_view::npos) break;
        // Later lines start at the column itself, even when a wide spelling has pushed the first
        // line's text further right.
        out.append(column, ' ');
        start = end + 1;
    }
}

// The lines of every option shown in the help of `goes`, in the table's order.
std::string Options(unsigned goes, std::size_t column = kTextColumn) {
    std::string out;
    for (const OptionRule& rule : kOptions) {
        // The array always has two entries; one not filled in has goes 0, fails the test below and
        // is passed over. "colour" has no filled entry, so it gets no line.
        for (const OptionHelp& help : rule.help) {
            // Tests the help entry's own goes, not the rule's, so an option can be accepted
            // without being shown: every subcommand takes --version, but only the general help
            // lists it.
            if ((help.goes & goes) == 0) continue;
            AppendOption(rule, help.text, column, out);
            // At most one line per option, from the first entry that fits: -g shows its first
            // wording for find and its second for locate.
            break;
        }
    }
    return out;
}

// The options of a subcommand, then "--".
std::string OptionsOf(unsigned goes) {
    // "--" is not in kOptions, as Reader::Run handles it by itself, so its line is written by
    // hand; its text starts at kTextColumn and must move with it.
    return Options(goes) + "  --                      treat every later argument as an operand\n";
}

// Shared by the help of find and locate. Like the string after it, it is built when the program
// starts, so NdxUsage must not be called while another file's globals are still being set up.
const std::string kSearchTextRule =
    "TEXT, as a terminal gives it (UTF-8), is looked for in each line in the form the\n"
    "viewer shows that line in: as UTF-8 in a line that is valid UTF-8, as\n"
    "Windows-1252 in any other (a character that Windows-1252 lacks never matches\n"
    "there). TEXT that is not valid UTF-8, or given with --bytes, is looked for as\n"
    "the bytes given. TEXT may be empty: it matches every line that is not.\n";

// Used for find alone, the one subcommand that takes -E.
const std::string kRegexRule =
    "With -E, TEXT is a regular expression in RE2's syntax, found in linear time\n"
    "whatever the pattern and the line; -s, -i and -w keep their meaning (only A-Z\n"
    "and a-z fold; any occurrence with no letter or digit beside it will do). A\n"
    "pattern that matches the empty string, the empty one too, matches every line,\n"
    "empty lines included, as grep -E's does. An invalid pattern is named on\n"
    "standard error with the position of the fault.\n";

}  // namespace

// Of the options, only -h and --version have a help entry for kGeneral, so those two are the
// option lines here; the rest appear in the help of their subcommands.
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
           "\n" +
           Options(kGeneral, kGeneralTextColumn) +
           "  --                  treat every later argument as a file name or TEXT\n"
           "\n"
           "'tarnwick-ndx SUBCOMMAND --help' describes a subcommand and its options.\n"
           "Exit status: dump, check and new: 0 when every index loads (or DIR can be\n"
           "read), 1 when one is refused or cannot be read; find and locate: 0 when\n"
           "anything matched, 1 when nothing did, 2 when an index is refused or cannot be\n"
           "read (find: or a member that exists cannot be read); every subcommand: 2 for a\n"
           "usage error or when output cannot be written.\n";
}

// The words compared here must be the ones in kSubcommands of ndx_arguments.cpp. A subcommand
// added there without a branch here would print the general help.
std::string NdxUsage(const std::string& subcommand) {
    // No option is special to dump, so OptionsOf gives the -h line and the one for "--".
    if (subcommand == "dump")
        return "Usage: tarnwick-ndx dump INDEX\n"
               "Prints the four lists the viewer builds from INDEX, each line after its number\n"
               "in brackets, then the FirstGroup and FirstFile tables that tie them together.\n"
               "Lines are printed byte for byte as stored.\n"
               "\n" +
               OptionsOf(kDump) +
               "\n"
               "Exit status: 0 when INDEX loads, 1 when it is refused or cannot be read, 2 for\n"
               "a usage error or when output cannot be written.\n";
    // The usage line names --strict and --unlisted itself, so a new option for check has to be
    // added there as well as to kOptions.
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
               "\n" +
               OptionsOf(kCheck) +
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
               OptionsOf(kNew) +
               "\n"
               "Exit status: 0 when DIR was read, 1 when it cannot be read, 2 for a usage\n"
               "error or when output cannot be written.\n";
    // The two rules follow each other and the exit status with no blank line between; each ends
    // with its own line end, which keeps them apart.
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
               OptionsOf(kFind) + "\n" + kSearchTextRule + kRegexRule +
               "Exit status: 0 when anything matched, 1 when nothing did, 2 when an index is\n"
               "refused or cannot be read, when a member that exists cannot be read, for an\n"
               "invalid regular expression, for a usage error or when output cannot be\n"
               "written.\n";
    // Leaves out kRegexRule, since the table gives -E to find only. For -g and -0 the option lines
    // carry the wording meant for locate.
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
               OptionsOf(kLocate) + "\n" + kSearchTextRule +
               "Exit status: 0 when anything matched, 1 when nothing did, 2 when an index is\n"
               "refused or cannot be read, for a usage error or when output cannot be written.\n";
    // Reached for an empty topic, as when --help stands alone, and for a word that is no
    // subcommand.
    return NdxUsage();
}

}  // namespace tarnwick

/*
 * Turns the words of the command line into one NdxArguments in two steps. Reader::Run walks the
 * words once, putting operands aside and checking each option's spelling and value; whether an
 * option fits must wait, since the subcommand may come after it. Reader::Result then takes the
 * first operand as the subcommand, applies the kept options in the order given and shares out the
 * other operands. What passes between the two is held in the reader's fields, so Run must come
 * first. A failure is returned as Action::UsageError with a message, which NdxUsageErrorText turns
 * into the text to print.
 */
#include "core/cli/ndx_arguments.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "core/cli/ndx_options.h"
#include "core/common/control_bytes.h"

namespace tarnwick {
namespace {

constexpr const char* kDefaultIndex = "Pellicor.ndx";

using Action = NdxArguments::Action;

using namespace ndx_options;

// Options with a long form only have the letter '\0' in the table; the second test keeps a NUL
// byte inside a word from matching one of them.
const OptionRule* ByLetter(char letter) {
    for (const OptionRule& rule : kOptions)
        if (rule.letter == letter && letter != '\0') return &rule;
    return nullptr;
}

// The whole name must match: "count" is found, "cou" is not, so a long option cannot be shortened.
const OptionRule* ByLongName(std::string_view longName) {
    for (const OptionRule& rule : kOptions)
        if (rule.longName == longName) return &rule;
    return nullptr;
}

struct Subcommand {
    std::string_view word;
    Action action;
    // One bit of Goes, tested against the set of bits in OptionRule::goes.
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

// Takes decimal digits and nothing else: "12" gives 12 and "007" gives 7, while "", "-1", "+2", "
// 2" and "2x" give none. A number too large for size_t gives none too, since from_chars reports it
// as an error.
std::optional<std::size_t> LineCount(std::string_view digits) {
    std::size_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// -j's N: from 1 to kMostThreads.
std::optional<std::size_t> ThreadCount(std::string_view digits) {
    const std::optional<std::size_t> count = LineCount(digits);
    // 0 is refused because NdxArguments::threads uses it for "no -j given"; 1024 passes and 1025
    // does not.
    if (!count || *count == 0 || *count > kMostThreads) return std::nullopt;
    return count;
}

// What an option's missing value is called in "option '-e' needs a TEXT".
std::string NeedsWhat(Value value, const char* number) {
    return value == Value::Text ? "a TEXT" : value == Value::Glob ? "a GLOB" : number;
}

// One option met on the command line, kept until the subcommand is known.
struct Given {
    // Points into kOptions, which lives as long as the program, so it stays valid while the
    // options wait.
    const OptionRule* rule;
    std::string spelled;
    std::string value;
};

class Reader {
public:
    explicit Reader(const std::vector<std::string>& words) : words_(words) {}

    void Run() {
        bool optionsEnded = false;
        // The loop has no step of its own: the body moves next_ past the word, and NextWord moves
        // it again past an option's value. That value is therefore never read as an option or
        // operand: in "-e -- x", "--" is the TEXT and x an operand.
        for (next_ = 0; next_ < words_.size();) {
            const std::string& word = words_[next_++];
            // The length test comes before the look at word[0] and word[1], so "" and "-" go to
            // the operands and the branches below can count on two characters.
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
        // Set before anything can fail, because Fail keeps it and both the help topic and the
        // usage hint depend on it.
        if (!operands_.empty()) arguments.subcommand = operands_.front();
        const Subcommand* subcommand = FindSubcommand(arguments.subcommand);
        // Help and version come before the subcommand checks, so "--help" alone is no usage error.
        // An error met earlier on the line still wins: "-Z --help" fails on -Z, while in "--help
        // -Z" the -Z is never looked at.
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
        // Command line order matters here: Apply overwrites, so "-s -i" ends with matchCase false
        // and "-i -s" with true.
        for (const Given& given : given_) {
            // For "dump -w" the sets are kSearches (4 | 8 = 12) and kDump (1); 12 & 1 is 0, so the
            // option is refused.
            if ((given.rule->goes & subcommand->goes) == 0)
                return Fail(arguments, "option '" + given.spelled + "' does not go with " +
                                           std::string(subcommand->word));
            Apply(given, arguments);
        }
        // Has to wait for the end of the loop, when it is known which of -A, -B and -C were given.
        ApplyContext(arguments);
        // There is a first operand to skip: with none, the subcommand would have been empty,
        // matched nothing and returned above.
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
                // Only find can get here with patterns: -e does not go with locate, and the loop
                // above has refused it there.
                if (!arguments.patterns.empty()) {
                    // -e gave the texts: every operand is an INDEX.
                    if (arguments.files.empty()) arguments.files.push_back(kDefaultIndex);
                    break;
                }
                // Counts operands, not characters, so an empty TEXT is accepted.
                if (operandCount == 0) return Fail(arguments, arguments.subcommand + " takes TEXT");
                // The files still begin with TEXT here: "find abc a.ndx" has {abc, a.ndx}, which
                // becomes text "abc" and files {a.ndx}. The copy must be made before the erase.
                arguments.text = arguments.files.front();
                arguments.files.erase(arguments.files.begin());
                // As the viewer starts: the collection of the current directory.
                if (arguments.files.empty()) arguments.files.push_back(kDefaultIndex);
                break;
            // With no DIR the files stay empty; no default is filled in, unlike for find and
            // locate.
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
        arguments.globs.clear();
        arguments.error = EscapeControlBytes(error);
        // `arguments` is a reference, so a plain return would copy it.
        return std::move(arguments);
    }

    // Run goes on after an error, so more may follow; the first one is kept and reported.
    void Error(std::string error) {
        if (error_.empty()) error_ = std::move(error);
    }

    // Every recognised option ends up here with its value. Help and version go to early_ and not
    // to given_, so they are never tested against the subcommand. Other values are checked now,
    // which lets Apply convert them without an error path.
    void Take(const OptionRule& rule, std::string spelled, std::string value) {
        if (rule.name == Name::Help) {
            early_ = Action::Help;
        } else if (rule.name == Name::Version) {
            early_ = Action::Version;
        } else if (rule.value == Value::Lines && !LineCount(value)) {
            Error("option '" + spelled + "' takes a number of lines, not '" + value + "'");
        } else if (rule.value == Value::Threads && !ThreadCount(value)) {
            Error("option '" + spelled + "' takes a number of threads from 1 to " +
                  std::to_string(kMostThreads) + ", not '" + value + "'");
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

    // Only the first '=' splits the word: "after-context=2" splits at 13 into "after-context" and
    // "2", and "regexp=a=b" has the value "a=b". A value after '=' may be empty ("--regexp="); the
    // next word is then not used.
    void LongOption(std::string_view body) {
        const std::size_t equals = body.find('=');
        // Without an '=', equals is npos and substr takes the whole body.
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
        // The next word is left alone: in "--color always" the option means auto and "always" is
        // an operand.
        if (rule->value == Value::When) return Take(*rule, spelled, "auto");  // as grep does
        const std::optional<std::string> value = NextWord();
        if (!value)
            return Error("option '" + spelled + "' needs " + NeedsWhat(rule->value, "a number"));
        Take(*rule, spelled, *value);
    }

    // Reads the letters one by one until one takes a value. "-wC2" gives -w, then -C with "2";
    // "-wC" takes the next word instead. No '=' is dropped here: "-A=2" has the value "=2" and is
    // refused as a number.
    void ShortOptions(const std::string& word) {
        // Stops once help or version is set, so in "-hZ" the Z is never looked up.
        for (std::size_t k = 1; k < word.size() && !early_; ++k) {
            const OptionRule* rule = ByLetter(word[k]);
            // An unknown letter ends the word; the letters before it have already been taken.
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
                             NeedsWhat(rule->value, "a number of lines"));
            return Take(*rule, Spelled(*rule, true), *value);
        }
    }

    void Apply(const Given& given, NdxArguments& arguments) {
        // Take has already refused any value that LineCount cannot read, so the 0 is not used as a
        // fallback.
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
                // Kept apart from `before` and `after`, since a later -A or -B may still claim its
                // side; ApplyContext decides.
                contextLines_ = lines();
                break;
            case Name::Null:
                arguments.nullAfterPath = true;
                break;
            case Name::Threads:
                arguments.threads = ThreadCount(given.value).value_or(0);
                break;
            case Name::Color:
                // Take lets only three words through, so what is neither "always" nor "never" is
                // "auto".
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
            case Name::Glob:
                arguments.globs.push_back(given.value);
                break;
            // Take sends these two to early_, so they are never among the kept options.
            case Name::Help:
            case Name::Version:
                break;
        }
    }

    // -C gives the lines on a side that -A or -B leave unsaid, whatever the order, as in grep.
    // Any of the three, even with 0, turns context output on: "--" between groups.
    void ApplyContext(NdxArguments& arguments) const {
        // "-C 3 -A 1", in either order, gives 1 line after and 3 before. The flags are tested, not
        // the counts, because "-A 0 -C 3" must keep 0 lines after.
        if (contextLines_) {
            if (!afterGiven_) arguments.after = *contextLines_;
            if (!beforeGiven_) arguments.before = *contextLines_;
        }
        arguments.context = contextLines_ || afterGiven_ || beforeGiven_;
    }

    // Held by reference: the vector must outlive the reader.
    const std::vector<std::string>& words_;
    // The index of the first word not yet read, shared by Run and NextWord.
    std::size_t next_ = 0;
    std::vector<std::string> operands_;
    std::vector<Given> given_;
    std::optional<Action> early_;              // --help or --version, whichever came first
    std::string error_;                        // the first error met
    std::optional<std::size_t> contextLines_;  // the last -C
    bool afterGiven_ = false;
    bool beforeGiven_ = false;
};

}  // namespace

NdxArguments ParseNdxArguments(const std::vector<std::string>& words) {
    Reader reader(words);
    reader.Run();
    return reader.Result();
}

std::string NdxUsageErrorText(const NdxArguments& arguments) {
    // The word is repeated in the hint only when it is a known subcommand; for "fnd" the hint is
    // the general help. The error needs no escaping here, as Fail has done it.
    const std::string help = FindSubcommand(arguments.subcommand)
                                 ? "tarnwick-ndx " + arguments.subcommand + " --help"
                                 : std::string("tarnwick-ndx --help");
    return "tarnwick-ndx: " + arguments.error + "\nTry '" + help + "'.\n";
}

}  // namespace tarnwick

/*
 * Turns the raw arguments into one decision without printing or exiting: a refusal comes back as a
 * UsageError action with its message. DecideViewerCommandLine drives the rest. It looks for help
 * and version first, then walks argv and lets QtOptionWords tell which words go to Qt's vector and
 * which to a list of its own. ParseViewerCommandLine reads that list, and an index it names is
 * tested on disk last.
 */
#include "ui/mainwin/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

#include "core/catalogue/member_path.h"
#include "core/version.h"

namespace {

void DescribeOptions(QCommandLineParser& parser) {
    // Without this mode "-help" would be read as the bundled letters h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")},
                      QStringLiteral("Show this help and exit.")});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")},
                      QStringLiteral("Show the version and exit.")});
    parser.addPositionalArgument(
        QStringLiteral("INDEX"),
        QStringLiteral("The index file to load at start-up, instead of Pellicor.ndx in the "
                       "current directory."),
        QStringLiteral("[INDEX]"));
}

}  // namespace

ViewerCommandLine::Action EarlyCommandLineAction(int argc, char** argv) {
    auto action = ViewerCommandLine::Action::Run;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--") == 0) break;
        if (std::strcmp(word, "-h") == 0 || std::strcmp(word, "--help") == 0 ||
            std::strcmp(word, "-help") == 0)
            return ViewerCommandLine::Action::Help;
        // Only remembered, not returned, because a later help word still has to win: "-v -h" gives
        // Help, while "-v -- -h" gives Version.
        if (std::strcmp(word, "-v") == 0 || std::strcmp(word, "--version") == 0 ||
            std::strcmp(word, "-version") == 0)
            action = ViewerCommandLine::Action::Version;
    }
    return action;
}

namespace {

ViewerCommandLine UsageError(const QString& what) {
    ViewerCommandLine line;
    line.action = ViewerCommandLine::Action::UsageError;
    line.error = QStringLiteral(
                     "tarnwick: %1\nUsage: tarnwick [OPTIONS] [INDEX]\n"
                     "Try 'tarnwick --help' for more information.\n")
                     .arg(what);
    return line;
}

// As QGuiApplication and QApplication document them; Qt takes them with one dash or two.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount"};
// These also take their value after an equals sign.
constexpr std::string_view kQtOptionsWithEquals[] = {"style=", "stylesheet=", "qmljsdebugger="};

}  // namespace

int QtOptionWords(char** argv, int i) {
    // A "--" before word i ends the options, so in "-- -style" the second word counts as an INDEX
    // and not as Qt's.
    for (int k = 1; k < i; ++k)
        if (std::strcmp(argv[k], "--") == 0) return 0;
    std::string_view word = argv[i];
    if (word.size() < 2 || word[0] != '-') return 0;
    // One dash or two are dropped before the names are compared. "--" itself becomes empty and
    // matches nothing, so it stays with our own words, where the parser needs it.
    word.remove_prefix(word.substr(0, 2) == "--" ? 2 : 1);
    for (std::string_view name : kQtOptionsWithValue)
        if (word == name) return 2;
    for (std::string_view name : kQtFlags)
        if (word == name) return 1;
    for (std::string_view prefix : kQtOptionsWithEquals)
        if (word.substr(0, prefix.size()) == prefix) return 1;
    return 0;
}

ViewerCommandLine DecideViewerCommandLine(int argc, char** argv, std::vector<char*>& qtArguments) {
    // Takes the program name alone, or nothing when argc is 0. The vector holds argv's own
    // pointers, not copies, so argv must outlive it.
    qtArguments.assign(argv, argv + std::min(argc, 1));
    const ViewerCommandLine::Action early = EarlyCommandLineAction(argc, argv);
    if (early != ViewerCommandLine::Action::Run) {
        ViewerCommandLine line;
        line.action = early;
        return line;
    }
    QStringList ours;
    if (argc > 0) ours.append(QFile::decodeName(argv[0]));
    for (int i = 1; i < argc; ++i) {
        const int words = QtOptionWords(argv, i);
        if (words == 0) {
            ours.append(QFile::decodeName(argv[i]));
            continue;
        }
        // The value would lie past the end: for "tarnwick -style" argc is 2, i is 1 and words is
        // 2, and 3 > 2 refuses it before argv is read out of range.
        if (i + words > argc)
            return UsageError(
                QStringLiteral("option '%1' needs a value").arg(QFile::decodeName(argv[i])));
        for (int k = 0; k < words; ++k) qtArguments.push_back(argv[i + k]);
        // The loop's own ++i steps over the last word taken, so only the words beyond the first
        // are added here.
        i += words - 1;
    }
    ViewerCommandLine line = ParseViewerCommandLine(ours);
    // Only an INDEX given by name is tested below; without one the action stays Run and index
    // stays empty.
    if (line.action != ViewerCommandLine::Action::Run || !line.index) return line;
    // A name that cannot be read is a mistake on the command line, and so is a directory:
    // both are said there, before any window opens. An index that is read but refused gets
    // the same box as Load index.
    int error = 0;
    struct stat status {};
    // errno is picked up at once, before another call can overwrite it. The directory check comes
    // second, as opening a directory for reading can succeed.
    if (!tarnwick::PassesReadabilityTest(*line.index))
        error = errno;
    else if (stat(line.index->c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        error = EISDIR;
    if (error == 0) return line;
    ViewerCommandLine refused;
    refused.action = ViewerCommandLine::Action::UsageError;
    // Both values go into one arg call, so a "%2" within the file name is shown as it is and not
    // replaced by the error text.
    refused.error = QStringLiteral("tarnwick: cannot read '%1': %2\n")
                        .arg(QFile::decodeName(QByteArray::fromStdString(*line.index)),
                             QString::fromLocal8Bit(std::strerror(error)));
    return refused;
}

ViewerCommandLine ParseViewerCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeOptions(parser);
    ViewerCommandLine line;
    // Replaces the whole result, so nothing set earlier in line survives into a usage error.
    const auto usageError = [&line](const QString& what) {
        line = UsageError(what);
        return line;
    };
    // parse only reports a failure, whereas process would print and end the program itself.
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        line.action = ViewerCommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.action = ViewerCommandLine::Action::Version;
        return line;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError(QStringLiteral("one INDEX at most, %1 given").arg(positional.size()));
    if (positional.size() == 1) {
        if (positional.first().isEmpty()) return usageError(QStringLiteral("empty INDEX"));
        // Back to the local 8-bit form in which file names are passed to the system; decodeName
        // made the QString from it.
        line.index = QFile::encodeName(positional.first()).toStdString();
    }
    return line;
}

// The status 2 named in the last line has to agree with kUsageErrorExit.
QString ViewerHelpText() {
    return QStringLiteral(
        "Usage: tarnwick [OPTIONS] [INDEX]\n"
        "Show a catalogued collection of small source files through its index (.ndx).\n"
        "\n"
        "  INDEX            the index to load at start-up; without it, Pellicor.ndx is\n"
        "                   loaded when the current directory holds one\n"
        "\n"
        "  -h, --help       show this help and exit\n"
        "  -v, --version    show the version and exit\n"
        "  --               treat the next argument as INDEX, even if it starts with -\n"
        "\n"
        "Qt's own options are taken as well, among them -platform NAME, -display DISPLAY,\n"
        "-style NAME and -reverse.\n"
        "\n"
        "Exit status: 0 when the main window is closed, or after --help and --version;\n"
        "2 for a usage error or an INDEX that cannot be read.\n");
}

QString ViewerVersionText() {
    return QStringLiteral("tarnwick %1\n").arg(QString::fromLatin1(tarnwick::kVersion));
}

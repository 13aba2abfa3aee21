#include "ui/mainwin/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstring>

#include "core/version.h"

namespace {

void DescribeOptions(QCommandLineParser& parser) {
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
        if (std::strcmp(word, "-v") == 0 || std::strcmp(word, "--version") == 0 ||
            std::strcmp(word, "-version") == 0)
            action = ViewerCommandLine::Action::Version;
    }
    return action;
}

ViewerCommandLine ParseViewerCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeOptions(parser);
    ViewerCommandLine line;
    const auto usageError = [&line](const QString& what) {
        line.action = ViewerCommandLine::Action::UsageError;
        line.error = QStringLiteral(
                         "tarnwick: %1\nUsage: tarnwick [OPTIONS] [INDEX]\n"
                         "Try 'tarnwick --help' for more information.\n")
                         .arg(what);
        return line;
    };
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
        line.index = QFile::encodeName(positional.first()).toStdString();
    }
    return line;
}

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

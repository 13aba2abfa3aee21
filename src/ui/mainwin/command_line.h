#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// The viewer's command line: `tarnwick [OPTIONS] [INDEX]`, decided before any application
// object exists, so that every mistake on it is told the same way with or without a display.
// Qt's own options (-platform, -style, -display, ...) are set apart, with their values, for the
// application object; the rest is parsed here.
struct ViewerCommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    // The index to load at start-up, as the local file name given; absent without INDEX.
    std::optional<std::string> index;
    // For a usage error: what to print on stderr, ending in a line feed.
    QString error;
};

// --help and --version must work without a display, before any GUI application object exists:
// they are looked for in the raw arguments, up to a "--". Help wins when both are given.
ViewerCommandLine::Action EarlyCommandLineAction(int argc, char** argv);

// Parses the arguments without Qt's (the program name first).
ViewerCommandLine ParseViewerCommandLine(const QStringList& arguments);

// Qt's documented options of QGuiApplication and QApplication, up to a "--": whether argv[i]
// is one, and how many words it takes (1, or 2 with its value); 0 when it is none.
int QtOptionWords(char** argv, int i);

// The whole decision: help and version first, Qt's options set apart into `qtArguments` (the
// program name, then each Qt option with its value, for the application object), the rest
// parsed, then an INDEX that cannot be read (missing, unreadable, a directory) a usage error.
ViewerCommandLine DecideViewerCommandLine(int argc, char** argv, std::vector<char*>& qtArguments);

// The text --help and --version print.
QString ViewerHelpText();
QString ViewerVersionText();

// The exit status of a usage error.
inline constexpr int kUsageErrorExit = 2;

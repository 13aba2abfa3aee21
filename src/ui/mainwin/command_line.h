#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

// The viewer's command line: `tarnwick [OPTIONS] [INDEX]`. Qt's own options (-platform,
// -style, -display, ...) are taken by the application object, which removes them; what is
// left is parsed here.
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

// Parses the arguments Qt has left (the program name first).
ViewerCommandLine ParseViewerCommandLine(const QStringList& arguments);

// The text --help and --version print.
QString ViewerHelpText();
QString ViewerVersionText();

// The exit status of a usage error.
inline constexpr int kUsageErrorExit = 2;

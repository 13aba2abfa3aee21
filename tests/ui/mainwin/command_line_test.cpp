// The viewer's command line: the optional INDEX, --help and --version without a display, and
// Qt's own options, both as parsed and as the installed program answers them.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "tests/ui/support/ui_test_support.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/command_line.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/files.h"
#include "ui/navigation/notes.h"
#include "ui/navigation/sections.h"

namespace {

using Action = ViewerCommandLine::Action;
using tarnwick_test::ModalAnswerer;

TEST(ViewerCommandLine, parsesTheOptionalIndexAndRefusesAnythingElse) {
    struct Case {
        QStringList arguments;
        Action action;
        std::optional<std::string> index;
        QString errorHolds;
    };
    // A lone "--" ends the options, which is how "-odd.ndx" gets through as an INDEX. An empty
    // word counts as a given INDEX and is refused, not taken as none. With "a.ndx --help" the
    // action is Help and the index stays unset, although a name was given.
    const std::vector<Case> cases = {
        {{"tarnwick"}, Action::Run, std::nullopt, {}},
        {{"tarnwick", "/c/Pellicor.ndx"}, Action::Run, "/c/Pellicor.ndx", {}},
        {{"tarnwick", "--", "-odd.ndx"}, Action::Run, "-odd.ndx", {}},
        {{"tarnwick", "one.ndx", "two.ndx"}, Action::UsageError, std::nullopt, "one INDEX at most"},
        {{"tarnwick", "--bogus"}, Action::UsageError, std::nullopt, "bogus"},
        {{"tarnwick", "-x", "a.ndx"}, Action::UsageError, std::nullopt, "'x'"},
        {{"tarnwick", ""}, Action::UsageError, std::nullopt, "empty INDEX"},
        {{"tarnwick", "a.ndx", "--help"}, Action::Help, std::nullopt, {}},
        {{"tarnwick", "--version"}, Action::Version, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const ViewerCommandLine line = ParseViewerCommandLine(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.index, c.index) << what;
        // The two branches are needed because contains() with an empty string is true for any
        // text: a row without errorHolds must show that no error was written at all.
        if (c.errorHolds.isEmpty()) {
            EXPECT_TRUE(line.error.isEmpty()) << what;
        } else {
            EXPECT_TRUE(line.error.contains(c.errorHolds))
                << what << ": " << line.error.toStdString();
            // Whatever the mistake, the error text carries the usage line after the message and
            // ends its last line.
            EXPECT_TRUE(line.error.contains("Usage: tarnwick [OPTIONS] [INDEX]")) << what;
            EXPECT_TRUE(line.error.endsWith('\n')) << what;
        }
    }
}

// This scan works on the raw words, before an application object exists. Help wins over version
// whatever their order, so "-v --help" gives Help, and words after "--" are not looked at, so "--
// --help" gives Run.
TEST(ViewerCommandLine, findsHelpAndVersionInTheRawArgumentsUpToADoubleDash) {
    struct Case {
        std::vector<std::string> words;
        Action action;
    };
    const std::vector<Case> cases = {
        {{"tarnwick"}, Action::Run},
        {{"tarnwick", "--help"}, Action::Help},
        {{"tarnwick", "-platform", "offscreen", "-h"}, Action::Help},
        {{"tarnwick", "--version"}, Action::Version},
        {{"tarnwick", "-v", "--help"}, Action::Help},
        {{"tarnwick", "--", "--help"}, Action::Run},
        {{"tarnwick", "index.ndx"}, Action::Run},
    };
    // The row is copied because argv needs writable char pointers, which data() gives only on
    // non-const strings. The pointers stay valid as long as the copy c does.
    for (Case c : cases) {
        std::vector<char*> argv;
        for (std::string& word : c.words) argv.push_back(word.data());
        // As in main(), argv ends in a null pointer that argc does not count: argc comes from
        // c.words, not from argv.
        argv.push_back(nullptr);
        EXPECT_EQ(EarlyCommandLineAction(static_cast<int>(c.words.size()), argv.data()), c.action)
            << c.words.back();
    }
}

TEST(ViewerCommandLine, setsQtsOptionsApartWithTheirValuesBeforeParsingTheRest) {
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::vector<std::string> forQt;  // after the program name
        std::optional<std::string> index;
        QString errorHolds;
    };
    // For "-style one.ndx two.ndx" the option takes one.ndx as its value, so two.ndx is the only
    // INDEX left, and the error is that it cannot be read. Such rows rely on the test's working
    // directory holding no file of that name. A "-platform" with no value after it is not passed
    // on to Qt either.
    const std::vector<Case> cases = {
        {{"tarnwick", "-platform", "offscreen"}, Action::Run, {"-platform", "offscreen"}, {}, {}},
        {{"tarnwick", "--style", "fusion", "-reverse", "-stylesheet=a.qss", "-display", ":1"},
         Action::Run,
         {"--style", "fusion", "-reverse", "-stylesheet=a.qss", "-display", ":1"},
         {},
         {}},
        // A value that looks like an option, or like INDEX, is still the option's.
        {{"tarnwick", "-qwindowtitle", "--bogus"},
         Action::Run,
         {"-qwindowtitle", "--bogus"},
         {},
         {}},
        {{"tarnwick", "-style", "one.ndx", "two.ndx"},
         Action::UsageError,
         {"-style", "one.ndx"},
         {},
         "cannot read 'two.ndx'"},
        {{"tarnwick", "--bogus", "-platform", "xcb"},
         Action::UsageError,
         {"-platform", "xcb"},
         {},
         "bogus"},
        {{"tarnwick", "a.ndx", "b.ndx", "-geometry", "10x10"},
         Action::UsageError,
         {"-geometry", "10x10"},
         {},
         "one INDEX at most, 2 given"},
        {{"tarnwick", "-platform"}, Action::UsageError, {}, {}, "option '-platform' needs a value"},
        // After "--" nothing is Qt's.
        {{"tarnwick", "--", "-reverse"}, Action::UsageError, {}, {}, "cannot read '-reverse'"},
        // Help still wins over everything, before any of it is checked.
        {{"tarnwick", "--bogus", "-platform", "--help"}, Action::Help, {}, {}, {}},
    };
    for (Case c : cases) {
        std::vector<char*> argv;
        for (std::string& word : c.words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // Filled by DecideViewerCommandLine with the program name first and then Qt's options and
        // values in their given order, in the shape of an argv for the application object.
        std::vector<char*> forQt;
        const ViewerCommandLine line =
            DecideViewerCommandLine(static_cast<int>(c.words.size()), argv.data(), forQt);
        std::string what;
        for (const std::string& word : c.words) what += word + " ";
        EXPECT_EQ(line.action, c.action) << what << line.error.toStdString();
        EXPECT_EQ(line.index, c.index) << what;
        // For Help the contents of forQt are left unchecked.
        if (c.action != Action::Help) {
            // Stops the test here if the list is empty, since front() and begin() + 1 below need
            // at least one element.
            ASSERT_FALSE(forQt.empty()) << what;
            EXPECT_STREQ(forQt.front(), "tarnwick") << what;
            EXPECT_EQ(std::vector<std::string>(forQt.begin() + 1, forQt.end()), c.forQt) << what;
        }
        // Rows that expect no error have an empty errorHolds, which any text contains, so for them
        // this line checks nothing; their action is what shows the result.
        EXPECT_TRUE(line.error.contains(c.errorHolds)) << what << ": " << line.error.toStdString();
    }
}

// The installed program, run with no display at all: neither X11 nor Wayland, and no platform
// chosen by the environment.
struct ViewerRun {
    // Stays -1 when the program did not start or did not finish in time. That case leaves crashed
    // false, so a test tells it by the exit code.
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs the program to its end and collects its exit code and both outputs. An empty directory
// leaves it in the test's own working directory.
ViewerRun RunViewer(const QStringList& arguments, const QString& directory = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only these three variables are taken out; the rest of the environment is passed on, so
    // library paths and the locale stay as the test has them.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    if (!directory.isEmpty()) process.setWorkingDirectory(directory);
    process.start(QStringLiteral(TARNWICK_VIEWER), arguments);
    ViewerRun run;
    // Also false, without the 30 second wait, when the program could not be started.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed process to be gone before process is destroyed at the return.
        process.waitForFinished();
        return run;
    }
    // Kept apart from the exit code, which means something only after a normal exit.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(ViewerProgram, printsHelpAndVersionWithoutADisplay) {
    const ViewerRun help = RunViewer({"--help"});
    EXPECT_FALSE(help.crashed);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    // The whole output is compared with the text of the function linked into this test, so any
    // extra line on standard output fails here.
    EXPECT_EQ(help.out, ViewerHelpText());
    EXPECT_TRUE(help.out.startsWith("Usage: tarnwick [OPTIONS] [INDEX]\n"));

    const ViewerRun version = RunViewer({"--version"});
    EXPECT_FALSE(version.crashed);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    // The compiler joins the three adjacent literals, so TARNWICK_VERSION must be a string
    // literal, not a number.
    EXPECT_EQ(version.out, QStringLiteral("tarnwick " TARNWICK_VERSION "\n"));
}

TEST(ViewerProgram, takesQtsPlatformOptionAndReportsAUsageErrorBeforeAnyWindow) {
    // Without a display the only way to an application object is the -platform option; the
    // usage error after it shows that Qt took it and the parser did not count it.
    const ViewerRun two = RunViewer({"-platform", "offscreen", "one.ndx", "two.ndx"});
    EXPECT_FALSE(two.crashed);
    EXPECT_EQ(two.exitCode, 2);
    EXPECT_TRUE(two.out.isEmpty());
    EXPECT_TRUE(two.err.contains("tarnwick: one INDEX at most, 2 given\n"))
        << two.err.toStdString();

    const ViewerRun unknown = RunViewer({"-platform", "offscreen", "--frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("frobnicate")) << unknown.err.toStdString();
}

TEST(ViewerProgram, saysOnStderrThatAMissingIndexCannotBeRead) {
    tarnwick_test::Collection collection;
    const ViewerRun missing =
        RunViewer({"-platform", "offscreen", "Missing.ndx"}, collection.path());
    EXPECT_FALSE(missing.crashed);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("tarnwick: cannot read 'Missing.ndx': No such file"))
        << missing.err.toStdString();
}

TEST(ViewerProgram, reportsEveryMistakeOnTheCommandLineWithoutADisplay) {
    // No display and no -platform: an application object could not be created, so each of
    // these is told before one would be.
    tarnwick_test::Collection collection;
    // A directory exists and yet is no index, so it has to be told apart from a missing file:
    // "sub" and "." give "Is a directory", Missing.ndx gives "No such file".
    QDir(collection.path()).mkdir("sub");
    struct Case {
        QStringList arguments;
        QString errorHolds;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "tarnwick: Unknown option 'bogus'."},
        {{"one.ndx", "two.ndx"}, "tarnwick: one INDEX at most, 2 given\n"},
        {{"Missing.ndx"}, "tarnwick: cannot read 'Missing.ndx': No such file"},
        {{"sub"}, "tarnwick: cannot read 'sub': Is a directory\n"},
        {{"."}, "tarnwick: cannot read '.': Is a directory\n"},
        {{"-style", "Fusion", "--frobnicate"}, "frobnicate"},
        {{"-platform"}, "option '-platform' needs a value"},
    };
    for (const Case& c : cases) {
        const ViewerRun run = RunViewer(c.arguments, collection.path());
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_FALSE(run.crashed) << what << ": " << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 2) << what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << what;
        EXPECT_TRUE(run.err.contains(c.errorHolds)) << what << ": " << run.err.toStdString();
        // A file that cannot be read takes one line. The other mistakes take three, as the usage
        // text follows the message. A new row whose errorHolds starts with "tarnwick: cannot" is
        // expected to have the short form.
        EXPECT_EQ(run.err.count('\n'), c.errorHolds.startsWith("tarnwick: cannot") ? 1 : 3)
            << what << ": " << run.err.toStdString();
    }
}

// Calls InitViewer in the test's own process, so the forms and ProgramIndex can be looked at
// directly.
class IndexArgument : public tarnwick_test::ProgramTest {};

TEST_F(IndexArgument, loadsTheNamedIndexInsteadOfTheDefaultOne) {
    // The default index is there to be found, so loading it in place of the named one would show
    // in the path and the counts below.
    collection_.add("ui/navigation.ndx", "Pellicor.ndx");
    tarnwick_test::Collection elsewhere;
    elsewhere.add("ui/other.ndx", "other.ndx");
    ModalAnswerer answerer;
    CreateFormsIn(collection_.path());
    MainForm->InitViewer(elsewhere.file("other.ndx").toStdString());

    EXPECT_TRUE(answerer.answered().isEmpty());
    EXPECT_EQ(ProgramIndex.IndexPath, elsewhere.file("other.ndx").toStdString());
    EXPECT_EQ(MainForm->SectionCount, 1);
    EXPECT_EQ(MainForm->FileCount, 2);
    EXPECT_EQ(SectionsForm->SectionList->itemIndex(), 0);
    EXPECT_EQ(FilesForm->FileList->itemIndex(), 0);
    EXPECT_TRUE(MainForm->Tiled);
    // No search has a position yet: -1 is also what a load from the menu leaves.
    EXPECT_EQ(MainForm->FindText.FindFileIndex, -1);
}

TEST_F(IndexArgument, takesARelativeNameFromTheCurrentDirectory) {
    QDir(collection_.path()).mkdir("sub");
    collection_.add("ui/other.ndx", "sub/other.ndx");
    CreateFormsIn(collection_.path());
    // Relative to the collection's directory, which CreateFormsIn was given just before. No
    // Pellicor.ndx is added here, so the two files can only come from the named index.
    MainForm->InitViewer(std::string("sub/other.ndx"));

    EXPECT_EQ(MainForm->FileCount, 2);
    const QString indexPath = QString::fromStdString(ProgramIndex.IndexPath);
    EXPECT_TRUE(QDir::isAbsolutePath(indexPath)) << indexPath.toStdString();
    // Only the end is compared, so it does not matter how the path of the collection's directory
    // is spelled.
    EXPECT_TRUE(indexPath.endsWith("/sub/other.ndx")) << indexPath.toStdString();
}

TEST_F(IndexArgument, showsTheInvalidIndexBoxOverEmptyListsForARefusedIndex) {
    // A valid default index lies beside the refused one. The empty lists below show that the
    // viewer does not fall back to it.
    collection_.add("ui/navigation.ndx", "Pellicor.ndx");
    collection_.add("tools/refused_no_notes.ndx", "refused.ndx");
    ModalAnswerer answerer;
    CreateFormsIn(collection_.path());
    MainForm->InitViewer(collection_.file("refused.ndx").toStdString());

    // The list is compared whole, so a second box, or any other dialog, would fail as well.
    EXPECT_EQ(answerer.answered(), QStringList{"BadIndexBox"});
    for (CatalogueList* list : {SectionsForm->SectionList, GroupsForm->GroupList,
                                FilesForm->FileList, NotesForm->NoteList}) {
        EXPECT_EQ(list->count(), 0);
        EXPECT_EQ(list->itemIndex(), -1);
    }
    // An empty path means that no index is loaded; the refused name is not kept.
    EXPECT_TRUE(ProgramIndex.IndexPath.empty());
}

}  // namespace

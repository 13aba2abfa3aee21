// What a hundred view windows opened and closed by hand leave behind, measured in a child
// process of its own so that no other test's memory is counted.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "tests/support/sanitized.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/viewer/view_slots.h"
#include "ui/viewer/viewfile.h"

namespace {

// Runs one test in two roles, told apart by whether this environment variable is set. The parent
// writes a small member file, puts its path in the variable and starts the same executable
// filtered to the same test. The child opens and closes windows on that file and prints its growth
// in resident memory, which the parent parses from the output and checks against the limit.
constexpr char kChildVariable[] = "TARNWICK_CLOSED_WINDOW_CHILD";

// The second field of statm counts resident pages, so it is scaled by the page size: 5,000 pages
// of 4,096 bytes give 20,480,000.
long ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Opens `path` in a window with a slot, draws it, and closes it as the user does.
void OpenAndClose(ViewSlotTable& table, const std::string& path) {
    TViewFileForm* window = CreateViewWindow();
    window->setWindowTitle(QStringLiteral("SMALL.C"));
    ASSERT_TRUE(window->LoadMemberFile(path));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->repaint();
    table.AssignViewSlot(window, QStringLiteral("SMALL.C"));
    window->close();
    // processEvents() alone does not run a deletion deferred at this loop level, so these are sent
    // explicitly; a window left pending would count as growth.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(ClosedWindowMemory, aHundredOpenAndCloseCyclesGrowTheProcessByLessThanTwoMegabytes) {
#ifdef TARNWICK_SANITIZED
    GTEST_SKIP() << "the sanitizers keep freed memory in quarantine";
#endif
    tarnwick_test::EnsureApplication();
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        // Declared before the table, so the actions outlive it; `entries` holds only plain
        // pointers to them.
        std::array<std::unique_ptr<QAction>, kViewSlotCount> owned;
        std::array<QAction*, kViewSlotCount> entries{};
        for (int n = 0; n < kViewSlotCount; ++n)
            entries[n] = (owned[n] = std::make_unique<QAction>()).get();
        ViewSlotTable table;
        table.setEntries(entries);
        const std::string path = qEnvironmentVariable(kChildVariable).toStdString();
        // The first windows bring in what Qt keeps for the process (fonts, styles, caches).
        for (int i = 0; i < 10; ++i) OpenAndClose(table, path);
        const long before = ResidentBytes();
        for (int i = 0; i < 100; ++i) OpenAndClose(table, path);
        std::printf("growth_bytes %ld\n", ResidentBytes() - before);
        // The child must stop here, or it would start a child of its own.
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString member = dir.filePath(QStringLiteral("SMALL.C"));
    QFile file(member);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("int main(void) { return 0; }\n");
    file.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), member);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    // False on a failed start as well as after two minutes.
    ASSERT_TRUE(child.waitForFinished(120000)) << qPrintable(child.errorString());
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << qPrintable(output);
    const qsizetype at = output.indexOf(QStringLiteral("growth_bytes "));
    ASSERT_GE(at, 0) << qPrintable(output);
    // The marker is 13 characters long, so "growth_bytes 4096\n" followed by the test runner's own
    // lines yields 4096.
    const long growth = output.mid(at + 13).section(QLatin1Char('\n'), 0, 0).toLong();
    // Allows about 20,971 bytes a window; a negative growth, when resident memory shrank, passes
    // too.
    EXPECT_LT(growth, 2 * 1024 * 1024) << growth << " bytes for 100 windows";
    std::printf("a hundred closed windows grew the process by %ld bytes\n", growth);
}

}  // namespace

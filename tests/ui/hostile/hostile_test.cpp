// The hostile-file table in the running viewer: every index of the table given to Load index,
// every member of the table opened from the Files list, each with what the user sees written
// beside it, and after each the next command working as always: the collection's own index
// loads by the dialog, and a good member opens in a view window.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStatusBar>

#include "core/catalogue/index_loader.h"
#include "core/catalogue/index_summary.h"
#include "core/common/test_hooks.h"
#include "core/viewer/member_lines.h"
#include "core/viewer/test_hooks.h"
#include "tests/core/hostile/hostile_files.h"
#include "tests/ui/support/ui_test_support.h"
#include "ui/common/display_text.h"
#include "ui/common/program_index.h"
#include "ui/mainwin/load_index.h"
#include "ui/mainwin/mainform.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/search/find_dialog.h"
#include "ui/viewer/viewfile.h"

namespace {

using tarnwick_test::Expect;
using tarnwick_test::IndexCase;
using tarnwick_test::MemberCase;
using tarnwick_test::ModalAnswerer;

// A collection whose index lists GOOD.C and then `hostileLine`.
QByteArray IndexListing(const std::string& hostileLine) {
    return QByteArray(
               "| +++ Hostile members +++\n"
               "| ~~~ Edition 1 ~~~\n"
               "|NOTES: Members no one should list.\n"
               "\n"
               "***\n"
               "*  Members\n"
               "***\n"
               "=== Files ===\n"
               "===\n"
               "  GOOD.C      A good member\n") +
           QByteArray::fromStdString(hostileLine) + "\n";
}

// The collection lies in index/ of the test's directory, so that a member named "../X" has
// somewhere to point that is still the test's own.
class Hostile : public tarnwick_test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Fixed, so that the member limit cannot move between making a file just over it and
        // opening that file.
        tarnwick::SetUsableMemoryForTesting(std::size_t{1} << 30);
        ASSERT_TRUE(QDir(collection_.path()).mkdir("index"));
    }
    void TearDown() override {
        tarnwick::SetUsableMemoryForTesting(std::nullopt);
        ProgramTest::TearDown();
        // By its bytes: Qt cannot remove a name that is not in the locale's encoding.
        std::error_code ignored;
        std::filesystem::remove_all(dir(), ignored);
    }

    // Starts in index/, on an index that lists GOOD.C and `hostileLine`.
    void StartListing(const std::string& hostileLine) {
        tarnwick_test::Write(dir() + "/Pellicor.ndx", IndexListing(hostileLine).toStdString());
        tarnwick_test::Write(dir() + "/GOOD.C", "int good;\r\n");
        StartIn(QString::fromStdString(dir()));
        ActivateMainForm();
        ASSERT_EQ(MainForm->FileCount, 2);
    }

    std::string dir() const { return collection_.file("index").toStdString(); }
    QString file(const char* name) const { return QString::fromStdString(dir()) + '/' + name; }

    // Opens Files line n with Enter, as the user does.
    static void OpenLine(int n) {
        FilesForm->FileList->setItemIndex(n);
        FilesForm->FileList->setFocus();
        QTest::keyClick(FilesForm->FileList, Qt::Key_Return);
    }

    // The next commands after a hostile file: Load index of the collection's own index by
    // the dialog (typed and confirmed with Enter), then GOOD.C opened from the Files list.
    // `answerer` is the test's, which has answered the boxes so far.
    void NextCommandsWork(ModalAnswerer& answerer) {
        const QStringList before = answerer.answered();
        answerer.answerNextWith([](QWidget* modal) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            name->setText("Pellicor.ndx");
            QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
        });
        MainForm->OpenItem->trigger();
        EXPECT_EQ(answerer.answered(), before + QStringList{"OpenDialog"});
        ASSERT_EQ(MainForm->FileCount, 2);
        EXPECT_EQ(QString::fromStdString(ProgramIndex.IndexPath), file("Pellicor.ndx"));

        TViewFileForm* last = ViewFileForm;
        OpenLine(0);
        EXPECT_EQ(answerer.answered(), before + QStringList{"OpenDialog"});
        ASSERT_NE(ViewFileForm, last);
        EXPECT_EQ(ViewFileForm->windowTitle(), "GOOD.C");
        EXPECT_EQ(ViewFileForm->FileLines->model()->rowCount(), 1);
        EXPECT_NE(ViewFileForm->SlotItem, nullptr);
    }
};

// Every index of the table: refused with the "Invalid index file" box and nothing changed, or
// loaded as the loader takes it (the core table says which and why).
class HostileIndex : public Hostile, public testing::WithParamInterface<IndexCase> {};

TEST_P(HostileIndex, isRefusedWithTheBoxOrLoadedAndTheNextCommandsWork) {
    StartListing("  OTHER.C     another");
    const std::string hostileDir = dir() + "/hostile";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(hostileDir)));
    const std::string path = GetParam().make(hostileDir);
    const tarnwick::LoadResult expected = tarnwick::LoadIndexFile(path);
    const std::string indexBefore = ProgramIndex.IndexPath;

    ModalAnswerer answerer;
    LoadIndex(path);  // what Load index does with a chosen path; a FIFO must not block here
    if (expected.loaded()) {
        EXPECT_EQ(answerer.answered(), QStringList());
        EXPECT_EQ(MainForm->FileCount, static_cast<int>(expected.catalogue->Files.size()));
        EXPECT_EQ(ProgramIndex.IndexPath, expected.IndexPath);
    } else {
        EXPECT_EQ(answerer.answered(), QStringList{"BadIndexBox"});
        EXPECT_EQ(MainForm->FileCount, 2);
        EXPECT_EQ(ProgramIndex.IndexPath, indexBefore);
        // Why, once the box is closed, as tarnwick-ndx check says it.
        EXPECT_EQ(MainForm->StatusBar->currentMessage(),
                  DisplayText(tarnwick::IndexSummaryLine(path, expected)));
        EXPECT_TRUE(
            MainForm->StatusBar->currentMessage().contains(DisplayText(expected.refusalText)));
    }
    NextCommandsWork(answerer);
}

INSTANTIATE_TEST_SUITE_P(Viewer, HostileIndex, testing::ValuesIn(tarnwick_test::kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every member of the table, opened from the Files list:
//   NotReadable: "Error loading file", and no window;
//   ReadFails:   the general error report names the file and the reason, and the window
//                made for it goes again: no window, no slot;
//   Reads:       a view window titled with the name, showing the member's line, in a slot.
class HostileMember : public Hostile, public testing::WithParamInterface<MemberCase> {};

TEST_P(HostileMember, showsWhatTheTableSaysAndTheNextCommandsWork) {
    const MemberCase& c = GetParam();
    c.make(dir());
    StartListing(c.filesLine);

    ModalAnswerer answerer;
    QString report;
    answerer.answerNextWith([&report](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) report = box->text();
        tarnwick_test::PressDefaultButton(modal);
    });
    TViewFileForm* before = ViewFileForm;
    OpenLine(1);
    switch (c.expect) {
        case Expect::NotReadable:
            EXPECT_EQ(answerer.answered(), QStringList{"LoadErrorBox"});
            EXPECT_EQ(ViewFileForm, before);
            break;
        case Expect::ReadFails:
            EXPECT_EQ(answerer.answered(), QStringList{"ErrorReport"});
            EXPECT_TRUE(report.contains(QString::fromLatin1(c.detail))) << qPrintable(report);
            EXPECT_EQ(ViewFileForm, nullptr);
            EXPECT_EQ(MainForm->ViewSlots.windows(), ViewSlotTable::Windows{});
            break;
        case Expect::Reads:
            EXPECT_EQ(answerer.answered(), QStringList());
            ASSERT_NE(ViewFileForm, before);
            EXPECT_EQ(ViewFileForm->windowTitle(), DisplayText(c.detail));
            EXPECT_EQ(ViewFileForm->FileLines->model()->rowCount(), 1);
            EXPECT_NE(ViewFileForm->SlotItem, nullptr);
            break;
    }
    NextCommandsWork(answerer);
}

INSTANTIATE_TEST_SUITE_P(Viewer, HostileMember, testing::ValuesIn(tarnwick_test::kMemberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Find text over a member of more lines than a list can number, 2^31 (standing in for the
// real file: see SetTestLinesBeforeForTesting): its match cannot be shown, so the general error
// report says "too many lines" and no window is left; the next press goes on with the next
// file. Opening it from the Files list says the same. Until now the 32-bit line index wrapped
// and every press showed the same match again, with an empty window and a "std::bad_alloc" box.
TEST_F(Hostile, findTextOverAMemberOfTooManyLinesSaysSoAndGoesOnWithTheNextFile) {
    tarnwick_test::Write(dir() + "/BIG.C", "int needle;\n");
    tarnwick::SetTestLinesBeforeForTesting([](const std::string& path) {
        return path.ends_with("/BIG.C") ? tarnwick::kMostMemberLines : std::size_t{0};
    });
    StartListing("  BIG.C       too many lines");
    tarnwick_test::Write(dir() + "/GOOD.C", "int needle;\r\n");
    ModalAnswerer answerer;
    QStringList reports;
    const auto noteReport = [&reports](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) reports << box->text();
        tarnwick_test::PressDefaultButton(modal);
    };
    answerer.answerNextWith(noteReport);
    answerer.answerNextWith(noteReport);

    OpenLine(1);
    EXPECT_EQ(answerer.answered(), QStringList{"ErrorReport"});
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("BIG.C\": it has too many lines")) << qPrintable(reports[0]);

    MainForm->Find1Click();
    MainForm->FindDialog1->FindText->setText("needle");
    MainForm->FindDialog1->FindNext->click();  // GOOD.C
    ASSERT_NE(MainForm->FindText.FindView, nullptr);
    EXPECT_EQ(MainForm->FindText.FindView->windowTitle(), "GOOD.C");
    MainForm->FindDialog1->FindNext->click();  // BIG.C: line 2^31
    EXPECT_EQ(answerer.answered(), (QStringList{"ErrorReport", "ErrorReport"}));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[1].contains("BIG.C\": it has too many lines")) << qPrintable(reports[1]);
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);
    EXPECT_EQ(ViewFileForm, nullptr);  // GOOD.C's window went, and none was made for BIG.C
    EXPECT_EQ(MainForm->FindText.FindLineIndex, std::int64_t{1} << 31);
    MainForm->FindDialog1->FindNext->click();  // past the end: the end box
    EXPECT_EQ(answerer.answered(), (QStringList{"ErrorReport", "ErrorReport", "FindErrorBox"}));
    tarnwick::SetTestLinesBeforeForTesting({});
    NextCommandsWork(answerer);
}

// Find text's window for a member whose lines cannot be had: "too large to hold in memory", as
// opening the member says, and no empty window; the next press goes on with the next file.
// Until now the failed allocation escaped through Qt's frames, leaving "std::bad_alloc" and an
// empty window.
TEST_F(Hostile, findTextWhoseWindowCannotBeHeldSaysTooLargeAndGoesOn) {
    StartListing("  OTHER.C     another");
    tarnwick_test::Write(dir() + "/GOOD.C", "int needle;\r\n");
    tarnwick_test::Write(dir() + "/OTHER.C", "int needle;\n");
    ModalAnswerer answerer;
    QString report;
    answerer.answerNextWith([&report](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) report = box->text();
        tarnwick_test::PressDefaultButton(modal);
    });
    MainForm->Find1Click();
    MainForm->FindDialog1->FindText->setText("needle");
    TViewFileForm* before = ViewFileForm;
    // The read of GOOD.C succeeds; its line table is the next large allocation, and fails.
    tarnwick::FailAllocationsAfterForTesting(1);
    MainForm->FindDialog1->FindNext->click();
    tarnwick::FailAllocationsAfterForTesting(static_cast<std::size_t>(-1));
    EXPECT_EQ(answerer.answered(), QStringList{"ErrorReport"});
    EXPECT_TRUE(report.contains(file("GOOD.C") + "\": it is too large to hold in memory"))
        << qPrintable(report);
    EXPECT_EQ(MainForm->FindText.FindView, nullptr);
    EXPECT_EQ(ViewFileForm, before);

    MainForm->FindDialog1->FindNext->click();
    ASSERT_NE(MainForm->FindText.FindView, nullptr);
    EXPECT_EQ(MainForm->FindText.FindView->windowTitle(), "OTHER.C");
    EXPECT_EQ(MainForm->FindText.FindView->FileLines->model()->rowCount(), 1);
    MainForm->FindDialog1->close();
    NextCommandsWork(answerer);
}

// Removes a member the moment its view window is titled: after the readability test, before
// the window reads the file.
class RemoveWhenTitled : public QObject {
public:
    explicit RemoveWhenTitled(QString path) : path_(std::move(path)) {}
    bool removed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange && qobject_cast<TViewFileForm*>(watched))
            removed = QFile::remove(path_) || removed;
        return false;
    }

private:
    QString path_;
};

// A member that goes between the readability test and the read: the general error report
// says it is not there; the window stays titled and empty without a slot.
TEST_F(Hostile, aMemberThatVanishesAfterTheTestIsReportedAndTheNextCommandsWork) {
    tarnwick_test::Write(dir() + "/GONE.C", "here a moment ago\n");
    StartListing("  GONE.C      vanishing");
    RemoveWhenTitled remover(file("GONE.C"));
    qApp->installEventFilter(&remover);
    ModalAnswerer answerer;
    QString report;
    answerer.answerNextWith([&report](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) report = box->text();
        tarnwick_test::PressDefaultButton(modal);
    });
    OpenLine(1);
    qApp->removeEventFilter(&remover);
    ASSERT_TRUE(remover.removed);
    EXPECT_EQ(answerer.answered(), QStringList{"ErrorReport"});
    EXPECT_TRUE(report.contains("No such file or directory")) << qPrintable(report);
    EXPECT_TRUE(report.contains(file("GONE.C"))) << qPrintable(report);
    EXPECT_EQ(ViewFileForm, nullptr);  // no empty window is left behind
    NextCommandsWork(answerer);
}

// A member its reader may not read: "Error loading file". Root may read every file, so under
// root the test runs itself again as the unprivileged user "nobody" (setpriv) in a child.
TEST_F(Hostile, aMemberThatMayNotBeReadShowsErrorLoadingFileAndTheNextCommandsWork) {
    if (::geteuid() == 0) {
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        ASSERT_EQ(::chown(qPrintable(runtime.path()), 65534, 65534), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", runtime.path());
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        const QStringList asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        // Where the build is closed to that user (a checkout under /root), a copy of this
        // program in the runtime directory is run instead.
        QString program = QCoreApplication::applicationFilePath();
        if (QProcess::execute("setpriv", asNobody + QStringList{"test", "-x", program}) != 0) {
            const QString copy = runtime.path() + QStringLiteral("/hostile_test");
            ASSERT_TRUE(QFile::copy(program, copy));
            ASSERT_EQ(::chmod(qPrintable(copy), 0755), 0);
            program = copy;
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        child.start(
            "setpriv",
            asNobody + QStringList{program, QStringLiteral("--gtest_filter=%1.%2")
                                                .arg(test->test_suite_name(), test->name())});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << qPrintable(output);
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << qPrintable(output);
        return;
    }
    tarnwick_test::Write(dir() + "/SECRET.C", "secret\n");
    ASSERT_EQ(::chmod(qPrintable(file("SECRET.C")), 0), 0);
    StartListing("  SECRET.C    not for you");
    ModalAnswerer answerer;
    QStringList lines;
    answerer.answerNextWith([&lines](QWidget* modal) {
        for (const char* name : {"Label2", "Label3", "PathLabel", "ReasonLabel"})
            if (auto* label = modal->findChild<QLabel*>(QLatin1String(name)))
                lines << (label->isVisible() ? label->text() : QString());
        tarnwick_test::PressDefaultButton(modal);
    });
    TViewFileForm* before = ViewFileForm;
    OpenLine(1);
    EXPECT_EQ(answerer.answered(), QStringList{"LoadErrorBox"});
    // The box's texts as they are, the path, and why: the file is there but may not be read.
    EXPECT_EQ(lines, (QStringList{"Please verify that the file you wish to load is located",
                                  "in the same directory as the index file and try again.",
                                  file("SECRET.C"), "permission denied"}));
    EXPECT_EQ(ViewFileForm, before);
    NextCommandsWork(answerer);
}

}  // namespace

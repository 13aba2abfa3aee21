// The program writes nothing and keeps no settings: a whole session, run as a child process with
// an empty home and empty XDG directories, leaves all of them empty and the collection as it was.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/ui/support/ui_test_support.h"

namespace {

struct FileState {
    qint64 size = 0;
    qint64 modifiedMs = 0;
    QByteArray digest;
    bool operator==(const FileState&) const = default;
};

// Every entry below `root`, hidden ones included, by its path relative to `root`.
QMap<QString, FileState> Entries(const QString& root) {
    QMap<QString, FileState> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        FileState state;
        state.size = info.size();
        state.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                state.digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
        entries.insert(QDir(root).relativeFilePath(path), state);
    }
    return entries;
}

QStringList Names(const QMap<QString, FileState>& entries) {
    return entries.keys();
}

// A copy of the sample collection with a second index in a subdirectory.
void MakeCollection(const QString& dir) {
    const QDir sample(QStringLiteral(TARNWICK_SAMPLE_DIR));
    for (const QString& name : sample.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sample.filePath(name), dir + '/' + name)) << qPrintable(name);
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("more")));
    ASSERT_TRUE(QFile::copy(tarnwick_test::TestData(QStringLiteral("ui/other.ndx")),
                            dir + QStringLiteral("/more/other.ndx")));
}

TEST(WritesNothing, wholeSessionLeavesHomeXdgDirectoriesAndCollectionUntouched) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString collection = top.filePath(QStringLiteral("collection"));
    ASSERT_TRUE(QDir().mkdir(collection));
    MakeCollection(collection);

    // Empty, and the child's only places for settings, caches, data and state.
    const QStringList homes = {QStringLiteral("HOME"),           QStringLiteral("XDG_CONFIG_HOME"),
                               QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("XDG_DATA_HOME"),
                               QStringLiteral("XDG_STATE_HOME"), QStringLiteral("XDG_RUNTIME_DIR")};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : homes) {
        const QString dir = top.filePath(variable.toLower());
        ASSERT_TRUE(QDir().mkdir(dir));
        // The runtime directory must be private, or Qt complains of it.
        QFile::setPermissions(
            dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(variable, dir);
    }
    environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QMap<QString, FileState> before = Entries(collection);
    ASSERT_FALSE(before.isEmpty());

    QProcess session;
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(QStringLiteral(TARNWICK_SESSION_DRIVER), {collection});
    ASSERT_TRUE(session.waitForFinished(60000)) << "the session did not end";
    const QString output = QString::fromLocal8Bit(session.readAll());
    ASSERT_EQ(session.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    ASSERT_EQ(session.exitCode(), 0) << qPrintable(output);
    // Every step ran: the dialog cancelled, then accepted twice, the About box, both searches.
    EXPECT_TRUE(
        output.contains(QStringLiteral("answered OpenDialog OpenDialog OpenDialog AboutBox")))
        << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("session: Find text"))) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("session: Locate file"))) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("session: ended by Exit"))) << qPrintable(output);
    EXPECT_FALSE(output.contains(QStringLiteral("session: Notes not shown"))) << qPrintable(output);

    for (const QString& variable : homes) {
        const QString dir = top.filePath(variable.toLower());
        EXPECT_EQ(Names(Entries(dir)), QStringList()) << qPrintable(variable);
    }
    const QMap<QString, FileState> after = Entries(collection);
    EXPECT_EQ(Names(after), Names(before));
    EXPECT_TRUE(after == before) << "a file of the collection changed";
}

// In the test process itself: once the windows exist, Qt's settings of the current user are
// nowhere that can be written, so no test leaves them in the home of whoever runs it.
TEST(WritesNothing, qtUserSettingsCannotBeWrittenOnceTheWindowsExist) {
    tarnwick_test::EnsureApplication();
    CreateForms();
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_FALSE(settings.isWritable()) << qPrintable(settings.fileName());
    DestroyForms();
}

}  // namespace

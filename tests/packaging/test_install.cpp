// Quelbrin as a packager installs it: the build's install rules run into a staging folder, and
// the installed programs run from there as from /usr, with a home of their own.

#include "packagingsupport.h"
#include "profilefile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class InstalledQuelbrin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The install rules all live in the packaging folder; its script installs everything and,
        // unlike the top one, writes no install manifest into the build folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u8("DESTDIR"), root.filePath(u8("stage")));
        const ProgramRun install = runProgram(QString::fromUtf8(QUELBRIN_CMAKE),
                                              {u8("-DCMAKE_INSTALL_PREFIX=/usr"), u8("-P"),
                                               buildRoot() + u8("/packaging/cmake_install.cmake")},
                                              environment);
        ASSERT_TRUE(install.finished && install.exitCode == 0) << install.errors.toStdString();
    }

    void TearDown() override
    {
        // Writable again, so that the temporary folder can be removed.
        setWritable(prefix(), true);
    }

    QString prefix() const { return root.filePath(u8("stage/usr")); }
    QString installed(const char *relative) const { return prefix() + u8("/") + u8(relative); }

    // Adds or removes write permission on a folder, everything in it and below it.
    static void setWritable(const QString &folder, bool writable)
    {
        QStringList paths{folder};
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        const auto writeBits =
            QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        for (const QString &path : paths) {
            const QFile::Permissions permissions = QFile::permissions(path);
            QFile::setPermissions(path, writable
                                            ? permissions | QFile::WriteOwner | QFile::WriteUser
                                            : permissions & ~writeBits);
        }
    }

    // Every entry under the prefix with its size and modification time: anything written there
    // changes it, also for root, whom a read-only folder does not stop.
    QStringList prefixSnapshot() const
    {
        QStringList entries;
        QDirIterator it(prefix(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            entries << u8("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch());
        }
        entries.sort();
        return entries;
    }

    // The environment of a user whose home is in the temporary folder, with the staged prefix
    // listed as the system's data folder, as /usr/share is.
    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u8("QT_QPA_PLATFORM"), u8("offscreen"));
        environment.insert(u8("HOME"), root.filePath(u8("home")));
        environment.insert(u8("XDG_CONFIG_HOME"), root.filePath(u8("home/config")));
        environment.insert(u8("XDG_DATA_HOME"), root.filePath(u8("home/data")));
        environment.insert(u8("XDG_DATA_DIRS"), prefix() + u8("/share"));
        return environment;
    }

    QString settingsFile() const { return root.filePath(u8("home/config/Quelbrin/Quelbrin.ini")); }

    // Starts the installed program, waits until `ready` holds, then asks it to end as a session
    // does at log-out; true when it closed by itself with status 0.
    bool runUntil(const std::function<bool()> &ready, QString *errors)
    {
        QProcess process;
        process.setProcessEnvironment(userEnvironment());
        process.start(installed("bin/quelbrin"), {});
        if (!process.waitForStarted())
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!ready() && process.state() == QProcess::Running && timer.elapsed() < 120000)
            process.waitForFinished(100);
        const bool wasReady = ready();
        process.terminate();
        const bool closed = process.waitForFinished(60000);
        if (!closed) {
            process.kill();
            process.waitForFinished();
        }
        *errors = QString::fromUtf8(process.readAllStandardError());
        return wasReady && closed && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(InstalledQuelbrin, PutsEveryFileInItsPlaceAndNothingElse)
{
    EXPECT_EQ(filesUnder(prefix()), expectedInstalledFiles());
    for (const char *program : {"bin/quelbrin", "bin/quelbrin-render", "bin/quelbrin-check"})
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program;
    // Each picture in the folder of its size: a desktop takes the folder's word for it.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(installed("share/icons/hicolor/%1x%1/apps/quelbrin.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

TEST_F(InstalledQuelbrin, DesktopEntryStartsTheInstalledProgramWithTheInstalledIcon)
{
    QFile file(installed("share/applications/org.quelbrin.Quelbrin.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    EXPECT_TRUE(lines.contains(u8("Exec=quelbrin")));
    EXPECT_TRUE(lines.contains(u8("Icon=quelbrin")));
    EXPECT_TRUE(lines.contains(u8("Categories=Education;Geography;Qt;")));
    for (const char *key :
         {"Name", "Name[ja]", "Comment", "Comment[ja]", "Keywords", "Keywords[ja]"}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
            return line.startsWith(u8(key) + u8("="));
        })) << key;
    }
}

TEST_F(InstalledQuelbrin, DesktopEntryAndAppStreamFilePassTheirValidators)
{
    const ProgramRun desktop =
        runProgram(u8("desktop-file-validate"),
                   {installed("share/applications/org.quelbrin.Quelbrin.desktop")});
    EXPECT_TRUE(desktop.finished);
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output.toStdString() << desktop.errors.toStdString();
    EXPECT_EQ(desktop.output + desktop.errors, QString());

    const ProgramRun appstream = runProgram(
        u8("appstreamcli"), {u8("validate"), u8("--no-net"), u8("--no-color"),
                             installed("share/metainfo/org.quelbrin.Quelbrin.metainfo.xml")});
    EXPECT_TRUE(appstream.finished);
    EXPECT_EQ(appstream.exitCode, 0)
        << appstream.output.toStdString() << appstream.errors.toStdString();
    const QString metainfo = [&] {
        QFile file(installed("share/metainfo/org.quelbrin.Quelbrin.metainfo.xml"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    EXPECT_TRUE(metainfo.contains(u8("<release version=\"" QUELBRIN_PROJECT_VERSION "\"")));
}

TEST_F(InstalledQuelbrin, CheckerFindsNoErrorInTheInstalledData)
{
    const ProgramRun named =
        runProgram(installed("bin/quelbrin-check"), {installed("share/quelbrin")});
    EXPECT_TRUE(named.finished);
    EXPECT_EQ(named.exitCode, 0) << named.output.toStdString();
    EXPECT_FALSE(named.output.contains(u8(": error: "))) << named.output.toStdString();

    // Without a folder it reads where the installed program would.
    QProcessEnvironment environment = userEnvironment();
    const ProgramRun found = runProgram(installed("bin/quelbrin-check"), {}, environment);
    EXPECT_EQ(found.exitCode, 0) << found.output.toStdString() << found.errors.toStdString();
    EXPECT_TRUE(found.output.contains(prefix() + u8("/share/quelbrin/: ")))
        << found.output.toStdString();
}

// The installed program cannot write beside itself: its data come from the prefix, its settings
// go to the user's configuration folder, and the next start reads them from there.
TEST_F(InstalledQuelbrin, StartsFromThePrefixWithSettingsInTheUsersFolder)
{
    setWritable(prefix(), false);
    const QStringList before = prefixSnapshot();
    QString errors;

    // The first run writes the whole settings file at once; the list windows' sections come last.
    ASSERT_TRUE(runUntil(
        [&] {
            return ProfileFile(settingsFile())
                       .load()
                       .readString(u8("frmInfoTrain"), u8("Visible"), QString(), 9) == u8("True");
        },
        &errors))
        << errors.toStdString();
    EXPECT_EQ(prefixSnapshot(), before);
    EXPECT_EQ(filesUnder(root.filePath(u8("home"))),
              QStringList({u8("config/Quelbrin/Quelbrin.ini")}));
    ProfileFile settings(settingsFile());
    EXPECT_EQ(settings.readInt(u8("frmMainMDI"), u8("WindowState"), -1), 2);
    EXPECT_EQ(settings.readString(u8("frmInfoRoute"), u8("Visible"), QString(), 9), u8("True"));

    // Changed as a user might by hand. Each value only survives the next run if the program read
    // it from this file: "1500 twips" comes back as the number alone, written by the program.
    ASSERT_TRUE(settings.writeString(u8("frmInfoRoute"), u8("Visible"), u8("False")));
    ASSERT_TRUE(
        settings.writeString(u8("frmInfoStation"), u8("grdInfo.ColWidth(1)"), u8("1500 twips")));
    // What a save killed halfway would have left; the start removes it.
    const QString leftover = settingsFile() + u8(".aBc123");
    writeBytes(leftover, "[frmMap]\r\n");

    ASSERT_TRUE(runUntil([&] { return !QFile::exists(leftover); }, &errors))
        << errors.toStdString();
    EXPECT_EQ(prefixSnapshot(), before);
    EXPECT_EQ(filesUnder(root.filePath(u8("home"))),
              QStringList({u8("config/Quelbrin/Quelbrin.ini")}));
    EXPECT_EQ(settings.readString(u8("frmInfoRoute"), u8("Visible"), QString(), 9), u8("False"));
    EXPECT_EQ(settings.readString(u8("frmInfoStation"), u8("grdInfo.ColWidth(1)"), QString(), 99),
              u8("1500"));
}

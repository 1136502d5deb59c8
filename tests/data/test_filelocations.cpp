// Where the program looks for its data, help and settings: a portable folder keeps everything
// beside the program; an installed program reads from the data folders and writes its settings
// into the user's configuration folder.

#include "filelocations.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <optional>
#include <vector>

using namespace testsupport;

namespace {

// A temporary machine: the program in <root>/prefix/bin, the user's home in <root>/home, two
// system data folders, each variable the lookup reads pointed into it and put back afterwards.
class FileLocationsTest : public ::testing::Test
{
protected:
    // Only prefix/bin and home exist at first; the data folders are made by the tests that need
    // them.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char *folder : {"prefix/bin", "home"})
            ASSERT_TRUE(QDir(root.path()).mkpath(u8(folder)));
        setVariable("HOME", path("home"));
        setVariable("XDG_DATA_HOME", path("home/data"));
        setVariable("XDG_CONFIG_HOME", path("home/config"));
        // A relative entry is not a place to look in; a repeated one is looked in once.
        setVariable("XDG_DATA_DIRS",
                    path("sys1") + u8(":relative/share:") + path("sys2") + u8(":") + path("sys1"));
    }

    // Each variable changed during the test goes back to its earlier value, or is unset again if
    // it was unset before.
    void TearDown() override
    {
        for (const auto &[name, value] : saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

    void setVariable(const char *name, const QString &value)
    {
        // Only the first change of a variable records its original value, so later changes in the
        // same test cannot overwrite it.
        if (!saved.count(name))
            saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                          : std::nullopt;
        // A null QString unsets the variable, which lets tests see the lookup's defaults; an empty
        // but non-null string would set it to empty instead.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

    QString path(const char *relative) const { return root.filePath(u8(relative)); }
    // Folder names end in a slash, the form the lookup returns; program() is the program's folder,
    // not its file.
    QString folder(const char *relative) const { return path(relative) + u8("/"); }
    QString program() const { return folder("prefix/bin"); }

    // Puts the named files into a folder, creating it; "data" stands for the three data files.
    void put(const char *relative, const std::vector<const char *> &names)
    {
        ASSERT_TRUE(QDir().mkpath(path(relative)));
        for (const char *name : names) {
            if (QByteArrayView(name) == "data")
                copySampleData(path(relative));
            else
                writeBytes(QDir(path(relative)).filePath(u8(name)), "x");
        }
    }

    QTemporaryDir root;
    std::map<std::string, std::optional<QByteArray>> saved;
};

// Writability is passed in as a predicate, so the table of cases can decide it without touching
// permissions; the read-only test instead calls LocateFiles with the folder alone.
bool alwaysWritable(const QString &)
{
    return true;
}

bool neverWritable(const QString &)
{
    return false;
}

} // namespace

TEST_F(FileLocationsTest, LooksInTheProgramFolderThenTheDataFoldersThenThePrefix)
{
    // The expected order is the program folder, then XDG_DATA_HOME, then each absolute
    // XDG_DATA_DIRS entry once in its first position, then share/quelbrin beside the bin folder's
    // parent. The relative entry and the second sys1 are dropped.
    EXPECT_EQ(DataFolderCandidates(program()),
              QStringList({program(), folder("home/data/quelbrin"), folder("sys1/quelbrin"),
                           folder("sys2/quelbrin"), folder("prefix/share/quelbrin")}));

    // The defaults of the variables: ~/.local/share, then /usr/local/share and /usr/share.
    setVariable("XDG_DATA_HOME", QString());
    setVariable("XDG_DATA_DIRS", QString());
    EXPECT_EQ(DataFolderCandidates(program()),
              QStringList({program(), folder("home/.local/share/quelbrin"),
                           u8("/usr/local/share/quelbrin/"), u8("/usr/share/quelbrin/"),
                           folder("prefix/share/quelbrin")}));
}

TEST_F(FileLocationsTest, UserSettingsFolderFollowsTheConfigurationVariable)
{
    // The settings folder's name differs in case from the data folders' name.
    EXPECT_EQ(UserSettingsFolder(), folder("home/config/Quelbrin"));
    setVariable("XDG_CONFIG_HOME", QString());
    EXPECT_EQ(UserSettingsFolder(), folder("home/.config/Quelbrin"));
}

// A relative value would put the settings wherever the program happened to be started from, so
// each start would find other settings, or none: it is ignored as an unset variable would be.
TEST_F(FileLocationsTest, RelativeConfigurationVariableFallsBackToTheHomeFolder)
{
    // Four relative forms; the tilde is not expanded, so it counts as relative too.
    for (const char *value : {"config", "./config", "~/.config", "../config"}) {
        SCOPED_TRACE(value);
        setVariable("XDG_CONFIG_HOME", u8(value));
        EXPECT_EQ(UserSettingsFolder(), folder("home/.config/Quelbrin"));
    }
}

TEST_F(FileLocationsTest, DataHelpAndSettingsPlaces)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<const char *, std::vector<const char *>>> files;
        bool programFolderWritable;
        const char *dataFolder; // relative to the root; "" for the program folder
        bool dataFound;
        const char *helpFolder;
        const char *settingsFolder; // "" for the program folder
    };
    const Case cases[] = {
        {"portable copy keeps everything beside the program",
         {{"prefix/bin", {"data", "QUELBRIN.HLP"}}, {"sys1/quelbrin", {"data", "QUELBRIN.HLP"}}},
         true,
         "",
         true,
         "",
         ""},
        {"read-only portable copy writes its settings in the user's folder",
         {{"prefix/bin", {"data", "QUELBRIN.HLP"}}},
         false,
         "",
         true,
         "",
         "home/config/Quelbrin"},
        {"read-only portable copy with its settings file keeps using it",
         {{"prefix/bin", {"data", "QUELBRIN.HLP", "Quelbrin.ini"}}},
         false,
         "",
         true,
         "",
         ""},
        {"settings file beside a program without data is still used",
         {{"prefix/bin", {"Quelbrin.ini"}}, {"sys2/quelbrin", {"data"}}},
         true,
         "sys2/quelbrin",
         true,
         "sys2/quelbrin",
         ""},
        {"installed program reads the system folder, settings in the user's folder",
         {{"sys2/quelbrin", {"data", "QUELBRIN.HLP"}}},
         true,
         "sys2/quelbrin",
         true,
         "sys2/quelbrin",
         "home/config/Quelbrin"},
        {"the user's data folder comes before the system's",
         {{"home/data/quelbrin", {"data"}}, {"sys1/quelbrin", {"data", "QUELBRIN.HLP"}}},
         true,
         "home/data/quelbrin",
         true,
         "sys1/quelbrin",
         "home/config/Quelbrin"},
        {"a prefix the data folders do not list is found beside bin",
         {{"prefix/share/quelbrin", {"data", "QUELBRIN.HLP"}}},
         true,
         "prefix/share/quelbrin",
         true,
         "prefix/share/quelbrin",
         "home/config/Quelbrin"},
        {"two of three files beside the program do not count",
         {{"prefix/bin", {"駅データ.csv", "路線データ.csv"}}, {"sys1/quelbrin", {"data"}}},
         true,
         "sys1/quelbrin",
         true,
         "sys1/quelbrin",
         "home/config/Quelbrin"},
        {"nothing anywhere: the program folder is named",
         {},
         true,
         "",
         false,
         "",
         "home/config/Quelbrin"},
        {"an incomplete set is read where it is, so the missing file is named",
         {{"sys2/quelbrin", {"駅データ.csv"}}},
         true,
         "sys2/quelbrin",
         false,
         "sys2/quelbrin",
         "home/config/Quelbrin"},
    };
    // Each case starts from a clean machine: all four trees are removed and an empty prefix/bin is
    // made again, since put only adds files.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("prefix")).removeRecursively();
        QDir(path("home")).removeRecursively();
        QDir(path("sys1")).removeRecursively();
        QDir(path("sys2")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(path("prefix/bin")));
        for (const auto &[where, names] : c.files)
            put(where, names);
        // An empty relative name stands for the program folder.
        const auto place = [&](const char *relative) {
            return *relative ? folder(relative) : program();
        };

        // In these rows, settings stay beside the program when that folder is writable and holds
        // the full data set, or whenever a settings file is already there; otherwise they go to
        // the user's configuration folder.
        const FileLocations found =
            LocateFiles(program(), c.programFolderWritable ? alwaysWritable : neverWritable);
        // In these rows, the data folder is the candidate holding all three files. When none does
        // but one holds some of them, that one is used, so the missing file can be named. When
        // nothing is found, the program folder is used.
        EXPECT_EQ(found.dataFolder, place(c.dataFolder));
        EXPECT_EQ(found.dataFound, c.dataFound);
        // The help file is looked for on its own: in the user-data row it comes from sys1 while
        // the data come from home/data. Where no folder has it, the data folder's path is given.
        EXPECT_EQ(found.helpFile, place(c.helpFolder) + u8("QUELBRIN.HLP"));
        EXPECT_EQ(found.settingsFolder, place(c.settingsFolder));
        EXPECT_EQ(found.settingsFile(), place(c.settingsFolder) + u8("Quelbrin.ini"));
        // Every row expects the whole candidate list, so the list is not cut short where the data
        // were found.
        EXPECT_EQ(found.searchedFolders, DataFolderCandidates(program()));
    }
}

// The decision on a folder the file system itself refuses to write.
TEST_F(FileLocationsTest, ReadOnlyProgramFolderIsNotWritten)
{
    // Root ignores the folder's permissions, so the read-only case would not hold.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into a read-only folder; the rows above cover the "
                        "decision with the folder's writability given";
    put("prefix/bin", {"data"});
    // While still writable, a folder holding the data keeps the settings beside the program.
    EXPECT_EQ(LocateFiles(program()).settingsFolder, folder("prefix/bin"));
    ASSERT_TRUE(QFile::setPermissions(path("prefix/bin"), QFile::ReadOwner | QFile::ExeOwner));
    const FileLocations found = LocateFiles(program());
    // Write permission comes back before any check, so the temporary root can still delete the
    // folder's files whatever the outcome.
    QFile::setPermissions(path("prefix/bin"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(found.dataFolder, program());
    EXPECT_EQ(found.settingsFolder, folder("home/config/Quelbrin"));
}

// An installed program's first run: the settings file and its folders are made where the user's
// configuration lives, and the program folder stays as it was.
TEST_F(FileLocationsTest, FirstSaveCreatesTheUsersSettingsFolder)
{
    put("sys1/quelbrin", {"data", "QUELBRIN.HLP"});
    const FileLocations found = LocateFiles(program(), neverWritable);
    // Locating files creates nothing; the configuration folder appears only when it is created
    // below.
    ASSERT_FALSE(QDir(path("home/config")).exists());

    PublicModule state;
    MessageLog log;
    // Startup takes the data and help paths from the located folder and reports nothing.
    ASSERT_TRUE(RunStartup(state, found, log.sink()));
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(state.strTrainFile, folder("sys1/quelbrin") + u8("列車データ.csv"));
    EXPECT_EQ(state.strHelpFile, folder("sys1/quelbrin") + u8("QUELBRIN.HLP"));

    // The folder must exist before the write, and its parent home/config did not exist either.
    ASSERT_TRUE(CreateSettingsFolder(found));
    EXPECT_TRUE(
        ProfileFile(found.settingsFile()).writeString(u8("frmMap"), u8("nMapScale"), u8("2")));
    // Read back through the literal path, which shows that settingsFile() points into the user's
    // configuration folder.
    EXPECT_EQ(ProfileFile(path("home/config/Quelbrin/Quelbrin.ini"))
                  .readInt(u8("frmMap"), u8("nMapScale"), 0),
              2);
    // The program folder was never written to.
    EXPECT_TRUE(QDir(path("prefix/bin")).isEmpty());
}

TEST_F(FileLocationsTest, NoteNamesEveryFolderLookedIn)
{
    const FileLocations found = LocateFiles(program(), alwaysWritable);
    ASSERT_FALSE(found.dataFound);
    // The note is a heading, then one folder per line in search order, with no line end after the
    // last.
    EXPECT_EQ(SearchedFoldersNote(found.searchedFolders),
              u8("データファイルを探したフォルダー：\n") + program() + u8("\n") +
                  folder("home/data/quelbrin") + u8("\n") + folder("sys1/quelbrin") + u8("\n") +
                  folder("sys2/quelbrin") + u8("\n") + folder("prefix/share/quelbrin"));
}

TEST(DataFilePickStart, RelativeOrEmptyTextStartsInTheDataFolder)
{
    struct Case
    {
        const char *typed;
        const char *start;
    };
    const Case cases[] = {
        {"/elsewhere/駅データ.csv", "/elsewhere/駅データ.csv"},
        {"", "/usr/share/quelbrin/"},
        {"路線データ.csv", "/usr/share/quelbrin/路線データ.csv"},
        {"old/列車データ.csv", "/usr/share/quelbrin/old/列車データ.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // An absolute path is kept; empty text gives the data folder with a slash added; relative
        // text is joined to the data folder.
        EXPECT_EQ(DataFilePickStart(u8(c.typed), u8("/usr/share/quelbrin")), u8(c.start));
    }
}

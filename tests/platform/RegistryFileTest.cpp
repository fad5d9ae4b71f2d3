/*
 * Tests the registry kept in an INI file, and the start of external programs. RegistryFile is read
 * directly first, from a sample with two hives, to fix how INI text becomes typed bytes.
 * QtPlatform is then tested on top of it, with the config folders redirected by ConfigFolders so
 * that a user's and a system's file can be written separately. The last test starts real programs
 * by path.
 */
#include "platform/RegistryFile.h"
#include "platform/QtPlatform.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using vantrel::platform::RegistryFile;
using vantrel::platform::RegistryRoot;
using vantrel::platform::RegistryValue;

namespace {

// A raw string, so the backslashes reach the file as written. Both hives hold a PATH, which lets
// the test see that the hive is told apart.
const char* const kSample = R"(; where the system-information tool is
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
PATH=/opt/System Tools/sys info
Quoted="say \"hi\", in C:\\dir"
Listed=a, b
Count=261
Raw=@ByteArray(AB)

[HKEY_CURRENT_USER\Software\Vantrel]
PATH=/home/user/tool
)";

// Text values carry a terminating NUL within their bytes, so the expected bytes need one too. The
// copy leaves the argument as it was.
QByteArray withNul(const QByteArray& text) {
    return QByteArray(text).append('\0');
}

TEST(RegistryFile, ReadsTextsAndBytesByCaseInsensitiveKeyAndName) {
    vantrel::testing::TempDir dir;
    QFile ini(dir.filePath("registry.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(kSample);
    // Closing flushes the text to disk before RegistryFile opens the same path.
    ini.close();
    const RegistryFile file(ini.fileName());
    const QString key = R"(software\microsoft\SHARED TOOLS\msinfo)";
    const struct {
        const char* name;
        std::uint32_t type;
        QByteArray bytes;
    } expected[] = {
        {"path", 1, withNul("/opt/System Tools/sys info")},
        {"Quoted", 1, withNul(R"(say "hi", in C:\dir)")},
        {"Listed", 1, withNul("a,b")}, // an unquoted comma makes a list
        {"Count", 1, withNul("261")},  // INI has no numbers
        {"Raw", 3, QByteArray("AB")},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const std::optional<RegistryValue> value =
            file.value(RegistryRoot::LocalMachine, key, e.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, e.type);
        EXPECT_EQ(value->bytes, e.bytes);
    }
    EXPECT_FALSE(file.value(RegistryRoot::LocalMachine, key, "Missing").has_value());
    EXPECT_FALSE(file.value(RegistryRoot::LocalMachine, R"(SOFTWARE\Microsoft)", "PATH"))
        << "a value belongs to its own key only";
    // The hive is part of the key.
    EXPECT_FALSE(file.value(RegistryRoot::CurrentUser, key, "PATH").has_value());
    EXPECT_EQ(file.value(RegistryRoot::CurrentUser, R"(Software\Vantrel)", "PATH")->bytes,
              withNul("/home/user/tool"));
    // A file that does not exist gives no value rather than an error.
    EXPECT_FALSE(RegistryFile(dir.filePath("missing.ini"))
                     .value(RegistryRoot::CurrentUser, R"(Software\Vantrel)", "PATH"));
}

// Points the config folders at a temporary directory for the test's duration.
class ConfigFolders {
public:
    // Saves both variables before changing them. Tests that read the configuration must create
    // this object before their first lookup.
    ConfigFolders() : m_home(qgetenv("XDG_CONFIG_HOME")), m_dirs(qgetenv("XDG_CONFIG_DIRS")) {
        qputenv("XDG_CONFIG_HOME", user().toUtf8());
        qputenv("XDG_CONFIG_DIRS", system().toUtf8());
    }
    // The destructor body runs before the members are destroyed, so the variables stop pointing at
    // m_root before that directory goes.
    ~ConfigFolders() {
        restore("XDG_CONFIG_HOME", m_home);
        restore("XDG_CONFIG_DIRS", m_dirs);
    }
    QString user() const { return m_root.filePath("user"); }
    QString system() const { return m_root.filePath("system"); }

    // The folder is made first because QFile creates no directories. The file closes on return, so
    // a lookup right after the call sees the whole text. A failed ASSERT leaves only this
    // function, not the calling test.
    void write(const QString& configDir, const QByteArray& text) const {
        QDir().mkpath(configDir + "/Vantrel");
        QFile file(configDir + "/Vantrel/registry.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
    // qgetenv() gives a null array for a variable that was not set. Such a variable is unset
    // again, since putting back an empty value would leave it defined.
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    vantrel::testing::TempDir m_root;
    QByteArray m_home;
    QByteArray m_dirs;
};

TEST(QtPlatformRegistry, ReadsTheUsersFileBeforeTheSystemsAndNothingWithoutOne) {
    ConfigFolders folders;
    // Made before either file exists: the lookups below must notice files that appear later,
    // including a user's file written after the system's was already read.
    vantrel::platform::QtPlatform platform;
    const QString key = R"(SOFTWARE\Microsoft\Shared Tools Location)";
    EXPECT_FALSE(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "MSINFO"));

    folders.write(folders.system(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools "
                                    "Location]\nMSINFO=/usr/lib/system\nOther=@ByteArray(1)\n");
    EXPECT_EQ(platform.readRegistryString(RegistryRoot::LocalMachine, key, "MSINFO"),
              "/usr/lib/system");

    folders.write(folders.user(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools "
                                  "Location]\nMSINFO=/home/me/tools\n");
    // The raw value keeps the NUL that readRegistryString() leaves out above.
    EXPECT_EQ(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "MSINFO")->bytes,
              withNul("/home/me/tools"));
    // A value only the system's file holds is still found there.
    EXPECT_EQ(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "Other")->type, 3u);
    EXPECT_FALSE(platform.readRegistryString(RegistryRoot::LocalMachine, key, "Other"))
        << "bytes are no string";
}

// The program is a copy of /bin/true whose folder and name both contain a blank. If the path were
// split at blanks, the start would fail.
TEST(QtPlatformStart, StartsThePathAsOneProgramWithoutAShell) {
    vantrel::testing::TempDir dir;
    const QString folder = dir.filePath("System Tools");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + "/sys info";
    ASSERT_TRUE(QFile::copy("/bin/true", program));
    vantrel::platform::QtPlatform platform;
    EXPECT_TRUE(platform.startProgram(program)) << "blanks belong to the path";
    EXPECT_FALSE(platform.startProgram(folder + "/missing"));
    EXPECT_FALSE(platform.startProgram(folder)) << "a directory is no program";
    EXPECT_FALSE(platform.startProgram(QString()));
    // Shell syntax is part of the file name, never run.
    EXPECT_FALSE(platform.startProgram("/bin/true; touch " + dir.filePath("ran")));
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}

} // namespace

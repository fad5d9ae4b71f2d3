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

const char* const kSample = R"(; where the system-information tool is
[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]
"PATH"="/opt/System Tools/sys info"
"Quoted"="say \"hi\" in C:\\dir"
"Count"=dword:00000105
"Negative"=dword:ffffffff
"Raw"=hex:05,01,00,00
"Multi"=hex(7):41,00,00
"Broken"=dword:xyz
"Unterminated"="abc
not a value line

[HKEY_CURRENT_USER\Software\Vantrel\]
"PATH"="/home/user/tool"
)";

QByteArray withNul(const QByteArray& text) {
    return QByteArray(text).append('\0');
}

TEST(RegistryFile, ReadsTypedValuesByCaseInsensitiveKeyAndName) {
    const RegistryFile file = RegistryFile::parse(QString::fromUtf8(kSample));
    const QString key = R"(software\microsoft\SHARED TOOLS\msinfo)";
    const struct {
        const char* name;
        std::uint32_t type;
        QByteArray bytes;
    } expected[] = {
        {"path", 1, withNul("/opt/System Tools/sys info")},
        {"Quoted", 1, withNul(R"(say "hi" in C:\dir)")},
        {"Count", 4, QByteArray("\x05\x01\x00\x00", 4)},
        {"Negative", 4, QByteArray("\xff\xff\xff\xff", 4)},
        {"Raw", 3, QByteArray("\x05\x01\x00\x00", 4)},
        {"Multi", 7, QByteArray("\x41\x00\x00", 3)},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const std::optional<RegistryValue> value =
            file.value(RegistryRoot::LocalMachine, key, e.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, e.type);
        EXPECT_EQ(value->bytes, e.bytes);
    }
    for (const char* skipped : {"Broken", "Unterminated", "Missing"})
        EXPECT_FALSE(file.value(RegistryRoot::LocalMachine, key, skipped).has_value()) << skipped;
    // The hive is part of the key.
    EXPECT_FALSE(file.value(RegistryRoot::CurrentUser, key, "PATH").has_value());
    EXPECT_EQ(file.value(RegistryRoot::CurrentUser, R"(Software\Vantrel)", "PATH")->bytes,
              withNul("/home/user/tool"));
    EXPECT_FALSE(
        RegistryFile::load("/no/such/registry.ini").value(RegistryRoot::LocalMachine, key, "PATH"));
}

// Points the config folders at a temporary directory for the test's duration.
class ConfigFolders {
public:
    ConfigFolders() : m_home(qgetenv("XDG_CONFIG_HOME")), m_dirs(qgetenv("XDG_CONFIG_DIRS")) {
        qputenv("XDG_CONFIG_HOME", user().toUtf8());
        qputenv("XDG_CONFIG_DIRS", system().toUtf8());
    }
    ~ConfigFolders() {
        restore("XDG_CONFIG_HOME", m_home);
        restore("XDG_CONFIG_DIRS", m_dirs);
    }
    QString user() const { return m_root.filePath("user"); }
    QString system() const { return m_root.filePath("system"); }

    void write(const QString& configDir, const QByteArray& text) const {
        QDir().mkpath(configDir + "/Vantrel");
        QFile file(configDir + "/Vantrel/registry.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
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
    vantrel::platform::QtPlatform platform;
    const QString key = R"(SOFTWARE\Microsoft\Shared Tools Location)";
    EXPECT_FALSE(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "MSINFO"));

    folders.write(folders.system(),
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools "
                  "Location]\n\"MSINFO\"=\"/usr/lib/system\"\n\"Other\"=dword:1\n");
    EXPECT_EQ(platform.readRegistryString(RegistryRoot::LocalMachine, key, "MSINFO"),
              "/usr/lib/system");

    folders.write(folders.user(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools "
                                  "Location]\n\"MSINFO\"=\"/home/me/tools\"\n");
    EXPECT_EQ(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "MSINFO")->bytes,
              withNul("/home/me/tools"));
    // A value only the system's file holds is still found there.
    EXPECT_EQ(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "Other")->type, 4u);
    EXPECT_FALSE(platform.readRegistryString(RegistryRoot::LocalMachine, key, "Other"))
        << "a number is no string";
}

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

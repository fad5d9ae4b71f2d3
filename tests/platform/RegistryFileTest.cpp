/*
 * Checks that registry values are read alike from an INI file and through QtPlatform, which asks
 * the real registry on Windows and elsewhere looks for registry.ini in the user's config folder,
 * then the system's. A value comes back as a type number with raw bytes: text is type 1 and ends
 * in a NUL, binary data is type 3. RegistryFile is given its path directly, whereas QtPlatform
 * finds its files through environment variables, so ConfigFolders has to redirect these before a
 * read and stay alive during it. A last test starts programs whose paths contain blanks.
 */
#include "platform/RegistryFile.h"
#include "platform/QtPlatform.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

using vantrel::platform::RegistryFile;
using vantrel::platform::RegistryRoot;
using vantrel::platform::RegistryValue;

namespace {

// A raw string, so the backslashes reach the file as typed: the escapes in Quoted are undone by
// the INI reader, not by the compiler. PATH stands under both hives with different texts, so that
// a mix-up shows.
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

// The size of a QByteArray leaves out its hidden terminator, so the NUL that belongs to the value
// is appended as a real byte: "261" becomes four bytes.
QByteArray withNul(const QByteArray& text) {
    return QByteArray(text).append('\0');
}

TEST(RegistryFile, ReadsTextsAndBytesByCaseInsensitiveKeyAndName) {
    vantrel::testing::TempDir dir;
    QFile ini(dir.filePath("registry.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(kSample);
    // Closing flushes the text, which RegistryFile then reads through the file's name.
    ini.close();
    const RegistryFile file(ini.fileName());
    // Spelled in other letter case than the section in the sample; "path" in the table does the
    // same for a value name.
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
        // An ASSERT, since the lines below dereference the value.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, e.type);
        EXPECT_EQ(value->bytes, e.bytes);
    }
    EXPECT_FALSE(file.value(RegistryRoot::LocalMachine, key, "Missing").has_value());
    // The key asked for is a parent of the one that holds PATH, so matching by prefix would
    // wrongly find it.
    EXPECT_FALSE(file.value(RegistryRoot::LocalMachine, R"(SOFTWARE\Microsoft)", "PATH"))
        << "a value belongs to its own key only";
    // The hive is part of the key.
    EXPECT_FALSE(file.value(RegistryRoot::CurrentUser, key, "PATH").has_value());
    // The same name under the other hive gives that hive's own text.
    EXPECT_EQ(file.value(RegistryRoot::CurrentUser, R"(Software\Vantrel)", "PATH")->bytes,
              withNul("/home/user/tool"));
    // A file that does not exist holds no values and is not an error to the caller.
    EXPECT_FALSE(RegistryFile(dir.filePath("missing.ini"))
                     .value(RegistryRoot::CurrentUser, R"(Software\Vantrel)", "PATH"));
}

// Points the config folders at a temporary directory for the test's duration.
class ConfigFolders {
public:
    // Saves the old values before replacing them. qgetenv gives a null array for a variable that
    // is not set, and restore() relies on that.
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

    // May be called again for the same folder: mkpath accepts one that exists, and opening with
    // WriteOnly replaces the earlier text.
    void write(const QString& configDir, const QByteArray& text) const {
        QDir().mkpath(configDir + "/Vantrel");
        QFile file(configDir + "/Vantrel/registry.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
    // Null means the variable was not set before, so it is removed again; putting back an empty
    // value would leave it defined.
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

#ifdef _WIN32
// Windows has its registry: each value comes back with its own type, a text
// (with variables expanded) as UTF-8 with its NUL, a number as its four
// bytes, least significant first.
TEST(QtPlatformRegistry, ReadsTheRegistryItselfWithEachValuesType) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // key.
    const std::wstring key = L"Software\\Vantrel-test-" + std::to_wstring(GetCurrentProcessId());
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    // size counts bytes, not characters, as the registry call expects.
    const auto setValue = [&](const wchar_t* name, DWORD type, const void* bytes, DWORD size) {
        ASSERT_EQ(RegSetValueExW(opened, name, 0, type, static_cast<const BYTE*>(bytes), size),
                  ERROR_SUCCESS);
    };
    const std::wstring text = L"C:\\Program Files\\T\u00fcls\\info.exe";
    // The terminator is stored too, hence one more than size(), times the width of a wchar_t.
    setValue(L"PATH", REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
    const std::wstring expandable = L"%SystemRoot%\\msinfo32.exe";
    setValue(L"Expanded", REG_EXPAND_SZ, expandable.c_str(),
             DWORD((expandable.size() + 1) * sizeof(wchar_t)));
    // Four different bytes make the order visible: least significant first, they read 04 03 02 01.
    const DWORD number = 0x01020304;
    setValue(L"Number", REG_DWORD, &number, sizeof number);
    // A zero in the middle and a byte that is not valid UTF-8 would show data cut short or
    // converted as text.
    const char raw[] = {'\x01', '\0', '\xff'};
    setValue(L"Raw", REG_BINARY, raw, sizeof raw);
    RegCloseKey(opened);

    vantrel::platform::QtPlatform platform;
    const QString where = QString::fromStdWString(key);
    const auto path = platform.readRegistryValue(RegistryRoot::CurrentUser, where, "path");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->type, 1u);
    // The u with diaeresis, one UTF-16 unit in the registry, comes back as the two UTF-8 bytes c3
    // bc.
    EXPECT_EQ(path->bytes, QByteArray("C:\\Program Files\\T\xc3\xbcls\\info.exe").append('\0'));
    EXPECT_EQ(platform.readRegistryString(RegistryRoot::CurrentUser, where, "PATH"),
              QString::fromStdWString(text));
    const auto expanded = platform.readRegistryValue(RegistryRoot::CurrentUser, where, "Expanded");
    ASSERT_TRUE(expanded);
    // Stored as REG_EXPAND_SZ but reported as type 1, because the text is already expanded.
    EXPECT_EQ(expanded->type, 1u);
    // chopped(1) drops the closing NUL, which the expected string does not have.
    EXPECT_EQ(QString::fromUtf8(expanded->bytes.chopped(1)),
              qEnvironmentVariable("SystemRoot") + QStringLiteral("\\msinfo32.exe"));
    const auto four = platform.readRegistryValue(RegistryRoot::CurrentUser, where, "Number");
    ASSERT_TRUE(four);
    EXPECT_EQ(four->type, 4u);
    EXPECT_EQ(four->bytes, QByteArray("\x04\x03\x02\x01", 4));
    const auto bytes = platform.readRegistryValue(RegistryRoot::CurrentUser, where, "Raw");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->type, 3u);
    EXPECT_EQ(bytes->bytes, QByteArray(raw, sizeof raw));
    EXPECT_FALSE(platform.readRegistryValue(RegistryRoot::CurrentUser, where, "Missing"));
    EXPECT_FALSE(
        platform.readRegistryValue(RegistryRoot::CurrentUser, where + "\\Missing", "PATH"));
    EXPECT_FALSE(platform.readRegistryValue(RegistryRoot::LocalMachine, where, "PATH"))
        << "the hive is part of the key";
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
}
#else
// Adds the files one at a time: with none there is no value, the system's file then supplies
// MSINFO, and the user's file finally overrides it. One platform object serves all the steps, so
// files written after it was made, even after a failed lookup, have to be noticed.
TEST(QtPlatformRegistry, ReadsTheUsersFileBeforeTheSystemsAndNothingWithoutOne) {
    ConfigFolders folders;
    vantrel::platform::QtPlatform platform;
    const QString key = R"(SOFTWARE\Microsoft\Shared Tools Location)";
    EXPECT_FALSE(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "MSINFO"));

    folders.write(folders.system(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools "
                                    "Location]\nMSINFO=/usr/lib/system\nOther=@ByteArray(1)\n");
    // The string form comes without the closing NUL that the bytes of the value carry.
    EXPECT_EQ(platform.readRegistryString(RegistryRoot::LocalMachine, key, "MSINFO"),
              "/usr/lib/system");

    // Holds MSINFO but not Other, so the lookup has to fall back for each value and not for the
    // file as a whole.
    folders.write(folders.user(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools "
                                  "Location]\nMSINFO=/home/me/tools\n");
    EXPECT_EQ(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "MSINFO")->bytes,
              withNul("/home/me/tools"));
    // A value only the system's file holds is still found there.
    EXPECT_EQ(platform.readRegistryValue(RegistryRoot::LocalMachine, key, "Other")->type, 3u);
    // The value exists with type 3, yet the string form gives nothing instead of converting the
    // bytes.
    EXPECT_FALSE(platform.readRegistryString(RegistryRoot::LocalMachine, key, "Other"))
        << "bytes are no string";
}

#endif

// Folder and program both have a blank in their names, so a path split at blanks would name
// something that does not exist.
TEST(QtPlatformStart, StartsThePathAsOneProgramWithoutAShell) {
    vantrel::testing::TempDir dir;
    const QString folder = dir.filePath("System Tools");
    ASSERT_TRUE(QDir().mkpath(folder));
#ifdef _WIN32
    // A program of the system's own, which ends at once.
    const QString program = folder + "/sys info.exe";
    ASSERT_TRUE(
        QFile::copy(qEnvironmentVariable("SystemRoot") + "/system32/hostname.exe", program));
#else
    const QString program = folder + "/sys info";
    // QFile::copy takes the permissions along, so the copy can be executed.
    ASSERT_TRUE(QFile::copy("/bin/true", program));
#endif
    vantrel::platform::QtPlatform platform;
    EXPECT_TRUE(platform.startProgram(program)) << "blanks belong to the path";
    EXPECT_FALSE(platform.startProgram(folder + "/missing"));
    EXPECT_FALSE(platform.startProgram(folder)) << "a directory is no program";
    EXPECT_FALSE(platform.startProgram(QString()));
    // Shell syntax is part of the file name, never run.
    EXPECT_FALSE(platform.startProgram("/bin/true; touch " + dir.filePath("ran")));
    // A shell would have ended the first command at the semicolon and run touch, which creates
    // this file.
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}

} // namespace

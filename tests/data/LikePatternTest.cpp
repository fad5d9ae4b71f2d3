// The find's LIKE: SQLite's rules for '%', '_' and ESCAPE, with case folded
// for every letter. For ASCII it must agree with SQLite's own LIKE exactly.

#include "data/LikePattern.h"
#include "StrainFixture.h"
#include "data/CaseFold.h"
#include "data/sqlite/Connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

namespace vantrel::data {
namespace {

// SQLite's built-in LIKE, on a connection of its own.
class BuiltInLike {
public:
    BuiltInLike() { sqlite3_open(":memory:", &db_); }
    ~BuiltInLike() { sqlite3_close(db_); }
    // Binds both texts as parameters, so a quote as in O'Brien needs no escaping in the SQL. The
    // result is empty when LIKE gives NULL or the statement yields no row.
    std::optional<bool> like(std::string_view subject, std::string_view pattern,
                             std::optional<std::string_view> escape = {}) {
        sqlite3_stmt* statement = nullptr;
        // The two forms are needed because a ?3 left unbound would be NULL, and a NULL escape
        // makes the whole LIKE NULL.
        sqlite3_prepare_v2(db_, escape ? "SELECT ?1 LIKE ?2 ESCAPE ?3" : "SELECT ?1 LIKE ?2", -1,
                           &statement, nullptr);
        // The length is passed because a string_view need not end in a zero byte. SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_text(statement, 1, subject.data(), static_cast<int>(subject.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, pattern.data(), static_cast<int>(pattern.size()),
                          SQLITE_TRANSIENT);
        if (escape)
            sqlite3_bind_text(statement, 3, escape->data(), static_cast<int>(escape->size()),
                              SQLITE_TRANSIENT);
        std::optional<bool> result;
        // NULL has to be told apart first, since sqlite3_column_int would turn it into 0, which
        // reads as "no match".
        if (sqlite3_step(statement) == SQLITE_ROW &&
            sqlite3_column_type(statement, 0) != SQLITE_NULL)
            result = sqlite3_column_int(statement, 0) != 0;
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(LikePattern, AgreesWithSqliteOnAsciiText) {
    const char* subjects[] = {"",
                              "a",
                              "A",
                              "abc",
                              "ABC",
                              "aXbXc",
                              "abcabc",
                              "Packer",
                              "O'Brien",
                              "100% done",
                              "a_b",
                              "a%b",
                              "Tape boxes; 100% done",
                              "xx",
                              "mississippi",
                              "ab\\c",
                              " lead",
                              "trail "};
    // The patterns with a backslash mean different things in the two passes below. With the
    // escape, a\_b matches only a_b; without it, the backslash is an ordinary character and the
    // underscore a wildcard.
    const char* patterns[] = {
        "",          "%",        "%%",    "_",     "__",  "a",      "A%",      "%C",
        "%b%",       "a%c",      "a_c",   "%a_c%", "_%_", "%issi%", "%iss%pi", "m%s%s%i",
        "%o'b%",     "%100\\%%", "a\\_b", "a\\%b", "%\\", "%x%x%",  "ab%bc",   "abc%abc",
        "%abc%abc%", "%%a%%",    "_b%",   "%_",    "%e%", "x_",     "%; 100%"};
    BuiltInLike sqlite;
    for (const char* subject : subjects) {
        for (const char* pattern : patterns) {
            SCOPED_TRACE(::testing::Message() << "'" << subject << "' LIKE '" << pattern << "'");
            // The result can be dereferenced because neither operand is NULL, so LIKE gives 0 or
            // 1.
            EXPECT_EQ(LikePattern(pattern, std::nullopt).matches(subject),
                      *sqlite.like(subject, pattern));
            EXPECT_EQ(LikePattern(pattern, U'\\').matches(subject),
                      *sqlite.like(subject, pattern, "\\"))
                << "with ESCAPE '\\'";
        }
    }
}

TEST(LikePattern, AnEscapeThatIsAWildcardStopsBeingOne) {
    BuiltInLike sqlite;
    for (const char* subject : {"a%b", "axb", "a_b", "ab"}) {
        for (const char* pattern : {"a%%b", "a%_b", "a%b", "a__b", "a_%b"}) {
            SCOPED_TRACE(::testing::Message() << subject << " LIKE " << pattern);
            // With '%' as the escape, a%%b means the literal text a%b and a%b means just ab, since
            // the escape makes the next character literal whatever it is.
            EXPECT_EQ(LikePattern(pattern, U'%').matches(subject),
                      *sqlite.like(subject, pattern, "%"));
            // Here '%' is still a wildcard: a%_b asks for an a, anything, then a literal b, so all
            // four subjects match.
            EXPECT_EQ(LikePattern(pattern, U'_').matches(subject),
                      *sqlite.like(subject, pattern, "_"));
        }
    }
}

TEST(LikePattern, FoldsCaseBeyondAscii) {
    EXPECT_TRUE(LikePattern("%müller%", std::nullopt).matches("MÜLLER Metallbau"));
    EXPECT_TRUE(LikePattern("%MÜLLER%", std::nullopt).matches("a. müller"));
    EXPECT_TRUE(LikePattern("%σοφία%", std::nullopt).matches("ΣΟΦΊΑ"));
    // The subject ends in ς and the pattern in Σ, and both fold to σ.
    EXPECT_TRUE(LikePattern("%ΣΟΦΊΑΣ", std::nullopt).matches("σοφίας")) << "final sigma";
    EXPECT_TRUE(LikePattern("%café%", std::nullopt).matches("CAFÉ KITCHEN"));
    EXPECT_TRUE(LikePattern("%øresund%", std::nullopt).matches("ØRESUND"));
    EXPECT_TRUE(LikePattern("%москва%", std::nullopt).matches("МОСКВА"));
    EXPECT_TRUE(LikePattern("%ẞ%", std::nullopt).matches("Straße")) << "capital sharp s";
    EXPECT_FALSE(LikePattern("%ss%", std::nullopt).matches("Straße"))
        << "simple folding: one letter stays one letter";
    // Folding changes case only; it does not treat ü and UE as spellings of the same letter.
    EXPECT_FALSE(LikePattern("%müller%", std::nullopt).matches("MUELLER"));
}

TEST(LikePattern, UnderscoreMatchesOneLetterNotOneByte) {
    EXPECT_TRUE(LikePattern("m_ller", std::nullopt).matches("MÜLLER"));
    // Ü takes two bytes in UTF-8, so a matcher that went by bytes would wrongly accept two
    // underscores here.
    EXPECT_FALSE(LikePattern("m__ller", std::nullopt).matches("MÜLLER"));
    // The '%' has to match nothing and leave the single three-byte character to the underscore.
    EXPECT_TRUE(LikePattern("%_", std::nullopt).matches("€"));
    EXPECT_TRUE(LikePattern("_", std::nullopt).matches("𝄞")) << "outside the BMP";
}

TEST(LikePattern, TextThatIsNotUtf8IsComparedByteForByte) {
    // The literal is split because a hex escape takes every hex digit that follows, and c and d
    // are hex digits.
    const std::string broken = "ab\xff\xfe"
                               "cd";
    EXPECT_TRUE(LikePattern("%\xff\xfe%", std::nullopt).matches(broken));
    // Each byte that is not UTF-8 counts as one character for '_', while the ASCII letters around
    // it still fold.
    EXPECT_TRUE(LikePattern("AB__CD", std::nullopt).matches(broken));
    EXPECT_FALSE(LikePattern("%\xfe\xff%", std::nullopt).matches(broken));
}

// An escape needs a character after it. Neither dropping it, which would match abc, nor taking it
// literally, which would match the backslash, is accepted.
TEST(LikePattern, ALoneEscapeAtTheEndMatchesNothing) {
    EXPECT_FALSE(LikePattern("abc\\", U'\\').matches("abc"));
    EXPECT_FALSE(LikePattern("abc\\", U'\\').matches("abc\\"));
}

TEST(CaseFold, FoldsSingleCodePoints) {
    EXPECT_EQ(foldCase(U'A'), U'a');
    EXPECT_EQ(foldCase(U'Ü'), U'ü');
    EXPECT_EQ(foldCase(U'Σ'), U'σ');
    EXPECT_EQ(foldCase(U'ς'), U'σ');
    // A letter outside ASCII can fold into ASCII, so a non-ASCII text may match a plain ASCII
    // pattern.
    EXPECT_EQ(foldCase(U'\u212A'), U'k') << "Kelvin sign";
    // Only equality is checked, because Unicode folds Cherokee towards the capitals, unlike most
    // scripts.
    EXPECT_EQ(foldCase(U'Ꭰ'), foldCase(U'ꭰ')) << "Cherokee";
    EXPECT_EQ(foldCase(U'𐐀'), U'𐐨') << "Deseret, outside the BMP";
    EXPECT_EQ(foldCase(U'1'), U'1');
    // ß stays as it is, since its full folding, ss, would be two letters.
    EXPECT_EQ(foldCase(U'ß'), U'ß');
}

// The override seen from SQL: NULL, the three-argument form and its errors.
class UnicodeLikeSql : public ::testing::Test {
protected:
    UnicodeLikeSql()
        : connection(sqlite::Connection::openExisting(file.file(), std::chrono::seconds(1))) {}

    // Returns the first column of the first row as text, or nullopt for SQL NULL. Failures come
    // back as text too, so a test can compare any outcome with one value; "prepare error" marks a
    // statement that did not compile, "error: " one whose step gave no row.
    std::optional<std::string> query(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(connection->handle(), sql.c_str(), -1, &statement, nullptr) !=
            SQLITE_OK)
            return "prepare error";
        std::optional<std::string> result;
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        else if (rc != SQLITE_ROW)
            result = std::string("error: ") + sqlite3_errmsg(connection->handle());
        // Has to come after the text is copied into result, because the column's pointer is valid
        // only while the statement lives.
        sqlite3_finalize(statement);
        return result;
    }

    // Declared before the connection, which is opened from it in the constructor. Members are
    // destroyed in reverse, so the connection is released before the file.
    testing::StrainFile file;
    std::unique_ptr<sqlite::Connection> connection;
};

TEST_F(UnicodeLikeSql, ReplacesLikeOnTheConnection) {
    EXPECT_EQ(query("SELECT 'MÜLLER' LIKE '%müller%'"), "1");
    EXPECT_EQ(query("SELECT 'MÜLLER' NOT LIKE '%müller%'"), "0");
    EXPECT_EQ(query("SELECT NULL LIKE '%a%'"), std::nullopt);
    EXPECT_EQ(query("SELECT 'a' LIKE NULL"), std::nullopt);
    // The '!' makes the '%' literal, so A%B matches while AxB in the next check does not; the
    // letters still fold.
    EXPECT_EQ(query("SELECT 'A%B' LIKE 'a!%b' ESCAPE '!'"), "1");
    EXPECT_EQ(query("SELECT 'AxB' LIKE 'a!%b' ESCAPE '!'"), "0");
    // The escape's length is checked when the function runs, so the message comes from the step
    // and not as "prepare error".
    EXPECT_EQ(query("SELECT 'a' LIKE 'a' ESCAPE 'ab'"),
              "error: ESCAPE expression must be a single character");
    EXPECT_EQ(query("SELECT 12.5 LIKE '%2.5'"), "1") << "numbers compare as their text";
}

TEST_F(UnicodeLikeSql, RefusesOverlongPatternsAsSqliteDoes) {
    // The limit belongs to this connection alone. The pattern below is longer than 10 bytes, so it
    // is refused with an error instead of giving 0.
    sqlite3_limit(connection->handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 10);
    EXPECT_EQ(query("SELECT 'a' LIKE '%aaaaaaaaaaaaaaa%'"),
              "error: LIKE or GLOB pattern too complex");
}

} // namespace
} // namespace vantrel::data

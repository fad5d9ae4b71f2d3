#include "AccessTestSupport.h"
#include "access/AccessError.h"
#include "access/AccessFile.h"
#include "support/CsvReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace {

using namespace vantrel::access;
namespace csv = vantrel::testing::csv;
using vantrel::testing::jet3Fixture;
using vantrel::testing::jet4Fixture;

// mdb-export's own text of every field, dates and times in one fixed form,
// binary data in hexadecimal.
std::vector<csv::Record> mdbExport(const std::filesystem::path& file, const std::string& table) {
    int status = -1;
    const std::string output =
        vantrel::testing::runAndCapture({"mdb-export", "-b", "hex", "-D", "%Y-%m-%d %H:%M:%S", "-T",
                                         "%Y-%m-%d %H:%M:%S", file.string(), table},
                                        &status);
    EXPECT_EQ(status, 0) << "mdb-export (Debian package mdbtools) could not read " << table;
    return csv::parse(output);
}

std::string hex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char byte : bytes.data) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string currencyText(const Currency& value) {
    const std::int64_t magnitude =
        value.tenThousandths < 0 ? -value.tenThousandths : value.tenThousandths;
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    return (value.tenThousandths < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." +
           fraction;
}

// Our ISO text in mdb-export's fixed form "YYYY-MM-DD HH:MM:SS".
std::string fullDateTime(const DateTime& value) {
    std::string iso = isoDateTime(value);
    if (iso.find('-') == std::string::npos)
        return "1899-12-30 " + iso;
    if (iso.find('T') == std::string::npos)
        return iso + " 00:00:00";
    iso[iso.find('T')] = ' ';
    return iso;
}

double number(const std::string& text) {
    double value = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// libmdb's printing gives up on dates before 1900 and in the last year it
// can hold, and prints this instead; the reader reads the stored day.
constexpr std::string_view kMdbExportGaveUp = "1900-01-00";

struct Disagreement {
    std::string where;
    std::string mdbExport;
};

// Compares one field; returns what mdb-export could not print, for the caller to check.
void expectSame(const JetValue& ours, const csv::Field& theirs, const std::string& where,
                std::vector<Disagreement>& gaveUp) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Null>) {
                EXPECT_TRUE(theirs.text.empty() && !theirs.quoted) << where;
            } else if constexpr (std::is_same_v<T, std::string>) {
                // mdb-export prints an empty text as it prints NULL.
                EXPECT_EQ(value, theirs.text) << where;
            } else if constexpr (std::is_same_v<T, bool>) {
                EXPECT_EQ(value ? "1" : "0", theirs.text) << where;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                EXPECT_EQ(std::to_string(value), theirs.text) << where;
            } else if constexpr (std::is_same_v<T, Currency>) {
                EXPECT_EQ(currencyText(value), theirs.text) << where;
            } else if constexpr (std::is_same_v<T, float>) {
                EXPECT_NEAR(value, number(theirs.text),
                            1e-6 * std::max(1.0, double(std::fabs(value))))
                    << where << " mdb-export: " << theirs.text;
            } else if constexpr (std::is_same_v<T, double>) {
                EXPECT_NEAR(value, number(theirs.text), 1e-12 * std::max(1.0, std::fabs(value)))
                    << where << " mdb-export: " << theirs.text;
            } else if constexpr (std::is_same_v<T, DateTime>) {
                if (theirs.text.starts_with(kMdbExportGaveUp))
                    gaveUp.push_back({where, fullDateTime(value)});
                else
                    EXPECT_EQ(fullDateTime(value), theirs.text) << where;
            } else if constexpr (std::is_same_v<T, Decimal>) {
                EXPECT_EQ(value.text, theirs.text) << where;
            } else if constexpr (std::is_same_v<T, Bytes>) {
                EXPECT_EQ(hex(value), theirs.text) << where;
            }
        },
        ours);
}

// Reads every table of the file through the reader and through mdb-export,
// field by field; collects the dates mdb-export could not print.
void expectEveryTableAsMdbExportReadsIt(const std::filesystem::path& file,
                                        std::map<JetType, int>& typesSeen,
                                        std::vector<Disagreement>& gaveUp) {
    const auto access = AccessFile::open(file);
    int status = -1;
    std::string listed =
        vantrel::testing::runAndCapture({"mdb-tables", "-1", file.string()}, &status);
    std::vector<std::string> expectedTables;
    for (std::size_t start = 0, end; start < listed.size(); start = end + 1) {
        end = listed.find('\n', start);
        if (end == std::string::npos)
            end = listed.size();
        if (end > start)
            expectedTables.push_back(listed.substr(start, end - start));
    }
    EXPECT_EQ(access->tableNames(), expectedTables);
    for (const std::string& table : access->tableNames()) {
        SCOPED_TRACE(table);
        const std::vector<csv::Record> theirs = mdbExport(file, table);
        ASSERT_FALSE(theirs.empty());
        const auto reader = access->openTable(table);
        std::vector<std::string> header;
        for (const JetColumn& column : reader->columns()) {
            header.push_back(column.name);
            ++typesSeen[column.type];
        }
        std::vector<std::string> theirHeader;
        for (const csv::Field& field : theirs[0])
            theirHeader.push_back(field.text);
        EXPECT_EQ(header, theirHeader);

        std::size_t rows = 0;
        JetRow row;
        while (reader->next(row)) {
            ++rows;
            ASSERT_LT(rows, theirs.size()) << "more rows than mdb-export reads";
            const csv::Record& record = theirs[rows];
            ASSERT_EQ(record.size(), row.size()) << "row " << rows;
            for (std::size_t c = 0; c < row.size(); ++c)
                expectSame(row[c], record[c],
                           table + " row " + std::to_string(rows) + " " + header[c], gaveUp);
        }
        EXPECT_EQ(rows, theirs.size() - 1) << "rows read";
    }
}

TEST(AccessReader, Jet4FileReadsEveryTableAndTypeAsMdbExportDoes) {
    const auto access = AccessFile::open(jet4Fixture());
    EXPECT_EQ(access->jetVersion(), 4);
    std::map<JetType, int> types;
    std::vector<Disagreement> gaveUp;
    expectEveryTableAsMdbExportReadsIt(jet4Fixture(), types, gaveUp);
    EXPECT_EQ(types.size(), 4u) << "Long Integer, Date/Time, Memo and Text";
    // The days mdb-export cannot print: the year 9999 and days before 1900,
    // back to the year 632. The row's texts say what they are.
    std::vector<std::string> days;
    for (const Disagreement& d : gaveUp)
        days.push_back(d.where.substr(d.where.find(" row ")) + " = " + d.mdbExport);
    EXPECT_EQ(days, (std::vector<std::string>{
                        " row 2 DateTimeCol = 9999-01-01 00:00:00",
                        " row 2 DateCol = 9999-01-01 00:00:00",
                        " row 2 TimeCol = 9999-01-01 00:00:00",
                        " row 3 DateTimeCol = 1898-01-01 00:00:00",
                        " row 3 DateCol = 1899-01-01 00:00:00",
                        " row 4 DateTimeCol = 0632-01-01 00:00:00",
                        " row 4 DateCol = 0633-01-01 00:00:00",
                        " row 4 TimeCol = 0634-01-01 00:00:00",
                    }));
}

TEST(AccessReader, Jet3FileReadsEveryTableAndTypeAsMdbExportDoes) {
    VANTREL_REQUIRE_JET3_FIXTURE();
    const auto access = AccessFile::open(jet3Fixture());
    EXPECT_EQ(access->jetVersion(), 3);
    std::map<JetType, int> types;
    std::vector<Disagreement> gaveUp;
    expectEveryTableAsMdbExportReadsIt(jet3Fixture(), types, gaveUp);
    EXPECT_TRUE(gaveUp.empty());
    for (const JetType type :
         {JetType::Boolean, JetType::Integer, JetType::LongInteger, JetType::Currency,
          JetType::Single, JetType::DateTime, JetType::Text, JetType::Memo, JetType::Ole})
        EXPECT_GT(types[type], 0) << jetTypeName(type);
}

// The texts of a Jet 3 file are Windows-1252 bytes; the reader gives Unicode.
TEST(AccessReader, Jet3TextsAreWindows1252) {
    VANTREL_REQUIRE_JET3_FIXTURE();
    const auto access = AccessFile::open(jet3Fixture());
    const auto reader = access->openTable("Customers");
    bool seen = false;
    JetRow row;
    while (reader->next(row)) {
        for (const JetValue& value : row)
            seen = seen ||
                   value == JetValue(std::string("Carrera 52 con Ave. Bolívar #65-98 Llano Largo"));
    }
    EXPECT_TRUE(seen) << "í (0xED) as U+00ED";

    // Bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1: the
    // euro sign and the curly quotes. A copy of the file with two such
    // bytes in a stored text shows them.
    std::string bytes = vantrel::testing::readBytes(jet3Fixture());
    const std::string stored = "Bol\xEDvar";
    int copies = 0;
    // Every copy of the text: the rows and the indexes that repeat it.
    for (std::size_t at = bytes.find(stored); at != std::string::npos;
         at = bytes.find(stored, at + 1), ++copies) {
        bytes[at + 3] = '\x80';
        bytes[at] = '\x93';
    }
    ASSERT_GT(copies, 0);
    const std::filesystem::path copy = std::filesystem::path(testing::TempDir()) / "nwind-1252.mdb";
    vantrel::testing::writeBytes(copy, bytes);
    const auto patched = AccessFile::open(copy);
    const auto customers = patched->openTable("Customers");
    bool found = false;
    while (customers->next(row)) {
        for (const JetValue& value : row) {
            if (const auto* text = std::get_if<std::string>(&value))
                found = found || text->find("\u201Col\u20ACvar") != std::string::npos;
        }
    }
    EXPECT_TRUE(found) << "0x93 as U+201C and 0x80 as U+20AC";
    std::filesystem::remove(copy);
}

TEST(AccessReader, TableNamesMatchWithoutRegardToCase) {
    const auto access = AccessFile::open(jet4Fixture());
    EXPECT_EQ(access->openTable("datetest")->columns().size(), 6u);
    try {
        access->openTable("Strain");
        FAIL() << "no table Strain";
    } catch (const AccessError& error) {
        EXPECT_EQ(error.kind(), AccessError::Kind::NoSuchTable);
        EXPECT_NE(std::string(error.what()).find("DateTestDatabase.mdb"), std::string::npos);
    }
}

TEST(AccessReader, FilesThatAreNoReadableAccessDatabaseAreRefusedByName) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "not-access";
    std::filesystem::create_directories(dir);
    const std::string jet4 = vantrel::testing::readBytes(jet4Fixture());
    struct Case {
        const char* name;
        std::string bytes;
        AccessError::Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {"text.mdb", "uniqueid,employer\n1,Assembly\n", AccessError::Kind::NotAccess,
         "is not a Microsoft Access database"},
        {"sqlite.mdb", std::string("SQLite format 3\0", 16) + std::string(4080, '\0'),
         AccessError::Kind::NotAccess, "is not a Microsoft Access database"},
        {"empty.mdb", "", AccessError::Kind::NotAccess, "is not a Microsoft Access database"},
        // The first page alone: the header is right, the catalogue is gone.
        {"truncated.mdb", jet4.substr(0, 4096), AccessError::Kind::Unreadable,
         "damaged, or encrypted"},
        // The catalogue's page overwritten.
        {"damaged.mdb",
         jet4.substr(0, 2 * 4096) + std::string(4096, '\xA5') + jet4.substr(3 * 4096),
         AccessError::Kind::Unreadable, "damaged, or encrypted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vantrel::testing::writeBytes(dir / c.name, c.bytes);
        try {
            AccessFile::open(dir / c.name);
            ADD_FAILURE() << "opened";
        } catch (const AccessError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
    try {
        AccessFile::open(dir / "missing.mdb");
        ADD_FAILURE() << "opened";
    } catch (const AccessError& error) {
        EXPECT_NE(std::string(error.what()).find("was not found"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

// A damaged column definition: the first column (a Long Integer of four
// bytes) marked as a Decimal or a Replication ID, which libmdb reads as 17
// or 16 bytes from the field's start, past the field and, at a page's end,
// past the page. The reader refuses the row instead of returning what lies beyond.
TEST(AccessReader, AFieldShorterThanItsTypeReadsIsRefused) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "short-field";
    std::filesystem::create_directories(dir);
    // The table definition of DateTest is page 18; its first column's type
    // is the first byte of the column definitions, 63 bytes into the page.
    constexpr std::size_t kFirstColumnType = 18 * 4096 + 63;
    const std::string jet4 = vantrel::testing::readBytes(jet4Fixture());
    ASSERT_EQ(jet4[kFirstColumnType], '\x04') << "the fixture's first column is a Long Integer";
    for (const char type : {'\x10', '\x0f'}) {
        SCOPED_TRACE(int(type));
        std::string damaged = jet4;
        damaged[kFirstColumnType] = type;
        const std::filesystem::path file = dir / "damaged.mdb";
        vantrel::testing::writeBytes(file, damaged);
        const auto access = AccessFile::open(file);
        const auto table = access->openTable("DateTest");
        JetRow row;
        try {
            while (table->next(row)) {
            }
            ADD_FAILURE() << "read";
        } catch (const AccessError& error) {
            EXPECT_EQ(error.kind(), AccessError::Kind::Unreadable) << error.what();
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace

// The table operations the cursor is built on, as one table of cases run
// against both stores: a Strain.mdb file and a team database on the test
// PostgreSQL server. A second store opened on the same database plays the
// other analyst.
#include "PgTestServer.h"
#include "StrainFixture.h"

#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/postgres/PostgresStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::data {
namespace {

using model::Column;
using Outcome = Store::WriteOutcome;
constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();

// One empty table Strain of one kind, and the way to open it again.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string location() const = 0;
    std::unique_ptr<Store> open() const { return openStore(location()); }
};

class FileBackend : public Backend {
public:
    std::string location() const override { return file_.file().string(); }

private:
    testing::StrainFile file_;
};

class ServerBackend : public Backend {
public:
    ServerBackend() { postgres::createTeamDatabase(schema_.uri()); }
    std::string location() const override { return schema_.uri(); }

private:
    testing::TestSchema schema_;
};

struct Kind {
    const char* name;
    std::function<std::unique_ptr<Backend>()> make;
};

const Kind kKinds[] = {
    {"File", [] { return std::make_unique<FileBackend>(); }},
    {"Server", [] { return std::make_unique<ServerBackend>(); }},
};

class StoreTest : public ::testing::TestWithParam<Kind> {
protected:
    StoreTest() : backend_(GetParam().make()), store_(backend_->open()) {}

    Store& store() { return *store_; }
    std::unique_ptr<Store> other() { return backend_->open(); }

    std::int64_t add(std::optional<std::string> employer, std::optional<std::string> job = {},
                     std::optional<std::string> task = {}) {
        Row row;
        row[1] = std::move(employer);
        row[2] = std::move(job);
        row[3] = std::move(task);
        const Column columns[] = {Column::Employer, Column::Job, Column::Task};
        return store().insertRow(columns, row);
    }

    std::vector<std::int64_t> keys(std::int64_t after = std::numeric_limits<std::int64_t>::min(),
                                   std::int64_t upTo = kAll, std::size_t limit = 1000) {
        std::vector<std::int64_t> all;
        const std::size_t count =
            store().readKeys(after, upTo, limit, [&](std::int64_t key) { all.push_back(key); });
        EXPECT_EQ(count, all.size());
        return all;
    }

    std::vector<std::int64_t> find(std::string_view text, std::int64_t low = 0,
                                   std::int64_t high = kAll) {
        std::vector<std::int64_t> found;
        store().findKeys(low, high, text, [&](std::int64_t key) {
            found.push_back(key);
            return false;
        });
        return found;
    }

    Row read(std::int64_t key) {
        Row row;
        EXPECT_TRUE(store().readRow(key, row)) << key;
        return row;
    }

    // What the store holds for the row, exactly, as the optimistic write takes it.
    StoredRow stored(std::int64_t key) {
        Row row;
        StoredRow exact;
        EXPECT_TRUE(store().readRow(key, row, &exact)) << key;
        return exact;
    }

private:
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, EveryTextComesBackAsItWasStored) {
    Row row;
    const std::vector<std::optional<std::string>> texts = {"Müller & Söhne",
                                                           "",
                                                           std::nullopt,
                                                           "O'Brien \"the elder\"",
                                                           "'); DROP TABLE Strain; --",
                                                           "ΣΟΦΊΑ",
                                                           "back\\slash",
                                                           "13.5",
                                                           "0.0625",
                                                           "1053"};
    std::vector<Column> columns;
    for (int c = 1; c < model::kColumnCount; ++c) {
        row[static_cast<std::size_t>(c)] = texts[static_cast<std::size_t>(c) % texts.size()];
        columns.push_back(static_cast<Column>(c));
    }
    const std::int64_t key = store().insertRow(columns, row);
    Row back = read(key);
    EXPECT_EQ(back[0], std::to_string(key));
    back[0].reset();
    EXPECT_EQ(back, row);
    Row none;
    EXPECT_FALSE(store().readRow(key + 1000, none));
}

TEST_P(StoreTest, KeysAscendAndAreNeverGivenTwice) {
    const std::int64_t first = add("a");
    const std::int64_t second = store().insertRow({}, Row{}); // a blank row
    const std::int64_t third = add("c");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(keys(), (std::vector<std::int64_t>{first, second, third}));
    EXPECT_EQ(read(second)[1], std::nullopt);

    EXPECT_TRUE(store().deleteRow(third));
    EXPECT_FALSE(store().deleteRow(third)); // gone already
    // The deleted row's key is not given again.
    EXPECT_GT(add("d"), third);
}

// The optimistic write: each column only while it still holds what was shown.
TEST_P(StoreTest, WritesOnlyWhatWasShownUnchanged) {
    const std::int64_t key = add("shown", "job", std::nullopt);
    const StoredRow shown = stored(key);
    Row mine = read(key);
    mine[1] = "mine";
    mine[3] = "task typed"; // was NULL: NULL equals NULL
    const Column both[] = {Column::Employer, Column::Task};
    EXPECT_EQ(store().updateIfUnchanged(key, both, mine, shown), Outcome::Written);
    EXPECT_EQ(read(key)[1], "mine");
    EXPECT_EQ(read(key)[3], "task typed");

    // The other analyst changes the job; this store's next write of the
    // employer from the same old view still goes through, and keeps the job.
    const StoredRow seen = stored(key);
    {
        auto analyst = other();
        Row theirs = read(key);
        theirs[2] = "their job";
        const Column job[] = {Column::Job};
        EXPECT_EQ(analyst->updateIfUnchanged(key, job, theirs, seen), Outcome::Written);
    }
    mine = read(key);
    mine[1] = "mine again";
    const Column employer[] = {Column::Employer};
    EXPECT_EQ(store().updateIfUnchanged(key, employer, mine, seen), Outcome::Written);
    EXPECT_EQ(read(key)[2], "their job");

    // A column changed since it was shown is not written over.
    const StoredRow before = stored(key);
    {
        auto analyst = other();
        Row theirs = read(key);
        theirs[1] = "Their Employer";
        EXPECT_EQ(analyst->updateIfUnchanged(key, employer, theirs, before), Outcome::Written);
    }
    mine[1] = "lost?";
    EXPECT_EQ(store().updateIfUnchanged(key, employer, mine, before), Outcome::Changed);
    EXPECT_EQ(read(key)[1], "Their Employer");

    // A change of letter case alone is a change.
    const StoredRow cased = stored(key);
    {
        auto analyst = other();
        Row theirs = read(key);
        theirs[1] = "their employer";
        EXPECT_EQ(analyst->updateIfUnchanged(key, employer, theirs, cased), Outcome::Written);
    }
    EXPECT_EQ(store().updateIfUnchanged(key, employer, mine, cased), Outcome::Changed);

    const StoredRow last = stored(key);
    other()->deleteRow(key);
    EXPECT_EQ(store().updateIfUnchanged(key, employer, mine, last), Outcome::Gone);
}

// The keys in steps, as a cursor reads them: above one key, not above
// another, so many at a time; and the largest.
TEST_P(StoreTest, KeysComeInStepsWithinBounds) {
    EXPECT_EQ(store().largestKey(), std::nullopt);
    EXPECT_TRUE(keys().empty());
    std::vector<std::int64_t> all;
    for (int i = 0; i < 7; ++i)
        all.push_back(add("row " + std::to_string(i)));
    store().deleteRow(all[3]);
    all.erase(all.begin() + 3);
    EXPECT_EQ(store().largestKey(), all.back());
    EXPECT_EQ(keys(), all);
    EXPECT_EQ(keys(all[0], kAll, 2), (std::vector<std::int64_t>{all[1], all[2]}));
    EXPECT_EQ(keys(all[2], kAll, 1), (std::vector<std::int64_t>{all[3]})) << "over the gap";
    EXPECT_EQ(keys(all[1], all[4]), (std::vector<std::int64_t>{all[2], all[3], all[4]}));
    EXPECT_TRUE(keys(all.back()).empty());
}

struct FindCase {
    const char* name;
    const char* stored; // in the job column
    const char* text;
    bool matches;
};

// Contains, with letter case ignored for every letter by simple Unicode
// folding, '%' and '_' as wildcards and nothing else special.
const FindCase kFindCases[] = {
    {"AsciiCase", "Press Operator", "press OP", true},
    {"Umlaut", "MÜLLER GmbH", "müller", true},
    {"Greek", "ΣΟΦΊΑ", "σοφία", true},
    {"FinalSigma", "λόγος", "ΛΌΓΟΣ", true},
    {"LongS", "Schloſs", "SCHLOSS", true},
    {"MicroSign", "5 µm", "Μ", true},
    {"SharpSIsNotSs", "Straße", "STRASSE", false},
    {"DottedCapitalI", "İzmir", "izmir", false},
    {"Cyrillic", "СБОРКА", "сборка", true},
    {"PercentWildcard", "abc", "a%c", true},
    {"UnderscoreWildcard", "abc", "a_c", true},
    {"UnderscoreIsOneLetter", "ac", "a_c", false},
    {"UnderscoreOneNonAscii", "aÉc", "A_C", true},
    {"Apostrophe", "O'Brien", "o'brien", true},
    {"BackslashIsPlain", "back\\slash", "k\\s", true},
    {"BackslashEscapesNothing", "a_b", "\\_", false},
    {"NoMatch", "Packer", "zqxj", false},
};

TEST_P(StoreTest, FindsAsTheFileDoes) {
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.name);
        const std::int64_t key = add(std::nullopt, c.stored, std::nullopt);
        const auto found = find(c.text, key, key);
        EXPECT_EQ(found.size(), c.matches ? 1u : 0u) << c.stored << " / " << c.text;
    }
}

TEST_P(StoreTest, FindSearchesThreeColumnsInKeyOrderWithinTheRange) {
    const std::int64_t a = add("Assembly", std::nullopt, std::nullopt);
    add("other", "other", "other");
    const std::int64_t c = add(std::nullopt, "assembler", std::nullopt);
    const std::int64_t d = add(std::nullopt, std::nullopt, "ASSEMBLE");
    add("assembly", "x", "y");
    const auto all = find("assem");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], a);
    EXPECT_EQ(all[1], c);
    EXPECT_EQ(all[2], d);
    EXPECT_EQ(find("assem", c, d), (std::vector<std::int64_t>{c, d}));
    EXPECT_TRUE(find("assem", all[3] + 1, kAll).empty());
}

TEST_P(StoreTest, FindStopsWhenAsked) {
    std::vector<std::int64_t> added;
    for (int i = 0; i < 200; ++i)
        added.push_back(add("match " + std::to_string(i)));
    std::vector<std::int64_t> seen;
    store().findKeys(0, kAll, "MATCH", [&](std::int64_t key) {
        seen.push_back(key);
        return seen.size() == 150;
    });
    EXPECT_EQ(seen, std::vector<std::int64_t>(added.begin(), added.begin() + 150));
}

// Far apart keys (from a copy that kept them): the search goes on past the
// stretch the server searches by the index, in batches, in key order.
TEST_P(StoreTest, FindReachesFarKeysInOrder) {
    std::vector<Row> rows;
    const auto row = [](std::int64_t key, const char* employer) {
        Row r;
        r[0] = std::to_string(key);
        r[1] = employer;
        return r;
    };
    rows.push_back(row(5, "nothing here"));
    std::vector<std::int64_t> expected;
    for (std::int64_t key = 30000; key < 30100; ++key) {
        rows.push_back(row(key, key % 2 ? "Far Match" : "far miss"));
        if (key % 2)
            expected.push_back(key);
    }
    rows.push_back(row(2000000, "last MATCH"));
    expected.push_back(2000000);
    {
        StoreTransaction write = store().transaction(TransactionKind::Write);
        store().insertRows(rows, true);
        write.commit();
    }
    EXPECT_EQ(find("match"), expected);
    EXPECT_EQ(find("match", 30002, 30010), (std::vector<std::int64_t>{30003, 30005, 30007, 30009}));
}

TEST_P(StoreTest, ChangeStampChangesWithEveryWrite) {
    add("row");
    const std::string before = store().changeStamp();
    // The server's stamp also moves with writes to other databases on it,
    // which the other tests make at the same time.
    if (std::string(GetParam().name) == "File")
        EXPECT_EQ(store().changeStamp(), before);
    other()->insertRow({}, Row{});
    const std::string afterOther = store().changeStamp();
    EXPECT_NE(afterOther, before);
    add("mine");
    EXPECT_NE(store().changeStamp(), afterOther);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantrel::data

// run-postgres-benchmark --host SOCKET_FOLDER [--rows N]: the cursor over a
// team database on a local PostgreSQL server (the throw-away one that
// scripts/pg-test-server.sh starts), on N realistic rows (default
// 1,000,000), side by side with raw libpq queries over the same socket in
// the same run; then a save against a lock another session holds, and
// saves of another session while --copy brings every row into a table in
// use. It fills schema "bench" of database vantrel_tests once per server and
// ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// The exit code is 1 when a goal is missed. Not a test.

#include "BenchSupport.h"
#include "CursorMoves.h"
#include "SampleRows.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/postgres/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::bench::fixed;
using vantrel::bench::Goal;
using vantrel::bench::median;
using vantrel::data::Cursor;
using vantrel::data::Database;
using vantrel::data::DatabaseError;
using vantrel::model::Column;

// Must not occur in any employer, job or task of the sample rows: benchFind measures a search that
// finds nothing, and stops with an error when a row matches.
constexpr char kMissingText[] = "zqxj";
// Also the number of starting points in benchFind, which spreads its rounds over fifths of the
// table.
constexpr int kRounds = 5;
// The rows the two writers share, and the write-backs each makes.
constexpr int kSharedRows = 20;
constexpr int kWriteBacks = 1000;

double timed(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// %3D is an encoded "=", so the server receives -csearch_path=bench and looks up an unqualified
// "Strain" in the schema bench. The host is a parameter because a socket folder contains slashes,
// which the host part of a URI cannot hold unencoded.
std::string benchUri(const std::string& host) {
    return "postgresql://vantrel@/vantrel_tests?host=" + host +
           "&options=-csearch_path%3Dbench&application_name=vantrel-bench";
}

// A plain libpq connection, as the baselines use it.
class RawServer {
public:
    explicit RawServer(const std::string& uri) : connection_(PQconnectdb(uri.c_str())) {
        if (PQstatus(connection_) != CONNECTION_OK)
            throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(connection_));
        // Statements such as CREATE SCHEMA IF NOT EXISTS send a notice when there is nothing to
        // do. libpq would print it to standard error, amid the report.
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }
    ~RawServer() { PQfinish(connection_); }
    // The destructor closes the connection, so a copy would close it a second time.
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // Rows of a query, and the sum of its first column (so nothing is skipped).
    std::pair<std::int64_t, std::int64_t> run(const std::string& sql,
                                              const char* parameter = nullptr) {
        // One text parameter at most, bound as $1. Without one the count passed is 0 and the array
        // is not read. PQexecParams takes a single statement per call, which is why BEGIN and the
        // locking SELECT are sent separately in benchHeldLock.
        const char* values[] = {parameter};
        PGresult* result = PQexecParams(connection_, sql.c_str(), parameter ? 1 : 0, nullptr,
                                        values, nullptr, nullptr, 0);
        const auto status = PQresultStatus(result);
        // Statements that return no rows, such as BEGIN or UPDATE, end in PGRES_COMMAND_OK. They
        // pass as well and give {0, 0}.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // The message belongs to the result, so it is copied before PQclear frees it.
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(sql + ": " + message);
        }
        std::int64_t sum = 0;
        const int rows = PQntuples(result);
        // Values arrive as text. A null adds 0, so a first column of 3, null and 5 returns {3, 8}:
        // the null still counts as a row.
        for (int r = 0; r < rows; ++r)
            sum += PQgetisnull(result, r, 0) ? 0 : std::atoll(PQgetvalue(result, r, 0));
        PQclear(result);
        return {rows, sum};
    }

private:
    PGconn* connection_;
};

// Brings the bench table to exactly `rows` rows. The row count alone decides whether it is filled
// again, so further runs with the same --rows start at once, and another number empties and
// refills it.
void ensureRows(const std::string& host, std::uint64_t rows) {
    const std::string uri = benchUri(host);
    {
        RawServer admin(uri);
        // The schema has to exist before createTeamDatabase runs, because the connection's search
        // path names it as the place for new tables.
        admin.run("CREATE SCHEMA IF NOT EXISTS bench");
    }
    vantrel::data::postgres::createTeamDatabase(uri);
    auto store = vantrel::data::openStore(uri);
    if (store->countRows() == static_cast<std::int64_t>(rows))
        return;
    {
        RawServer admin(uri);
        // RESTART IDENTITY makes the generated keys begin at 1 again. benchTwoWriters depends on
        // low keys when it clears the shared rows by uniqueid.
        admin.run("TRUNCATE \"Strain\" RESTART IDENTITY");
    }
    std::cout << "Filling the server with " << rows << " rows ..." << std::flush;
    const double took = timed([&] {
        vantrel::tools::SampleRows sample;
        // One transaction around all batches: a fill that is interrupted leaves no partial table,
        // and the next run finds the wrong count and starts over.
        vantrel::data::StoreTransaction write =
            store->transaction(vantrel::data::TransactionKind::Write);
        std::vector<vantrel::data::Row> batch;
        // The inner loop advances `done`, so the outer one needs no step of its own. Batches bound
        // the memory held here: 25,000 rows go as 10,000, 10,000 and 5,000.
        for (std::uint64_t done = 0; done < rows;) {
            batch.clear();
            for (; batch.size() < 10000 && done < rows; ++done)
                batch.push_back(sample.next());
            store->insertRows(batch, false);
        }
        write.commit();
    });
    std::cout << " " << fixed(took, 1) << " s\n";
    RawServer admin(uri);
    // PostgreSQL refuses VACUUM inside a transaction block, so it follows the commit on its own
    // connection. It gives the planner statistics on the new rows before anything is timed.
    admin.run("VACUUM ANALYZE \"Strain\"");
}

Goal benchOpen(const std::string& uri) {
    std::cout << "\n[open] raw SELECT uniqueid ORDER BY uniqueid vs Database::open + Cursor + "
                 "MoveLast + MoveFirst (each with its own connection)\n";
    std::vector<double> raw;
    std::vector<double> ours;
    for (int round = 0; round < kRounds; ++round) {
        std::int64_t count = 0;
        // The connection is made inside the timed part, as it is for the cursor below, so both
        // sides pay for connecting.
        raw.push_back(timed([&] {
            RawServer server(uri);
            count = server.run("SELECT uniqueid FROM \"Strain\" ORDER BY uniqueid").first;
        }));
        std::int64_t recordCount = 0;
        ours.push_back(timed([&] {
            const auto database = Database::open(uri);
            Cursor cursor(*database);
            cursor.moveLast();
            cursor.moveFirst();
            recordCount = cursor.recordCount();
        }));
        // A ratio means something only if both sides saw the same rows, so differing counts end
        // the benchmark instead of missing a goal.
        if (recordCount != count)
            throw std::runtime_error("open: the counts disagree");
        std::cout << "  round " << round + 1 << ": raw " << fixed(raw.back() * 1000, 1)
                  << " ms, cursor " << fixed(ours.back() * 1000, 1) << " ms (Record: 1 of "
                  << recordCount << ")\n";
    }
    const double ratio = median(ours) / median(raw);
    std::cout << "  median: raw " << fixed(median(raw) * 1000, 1) << " ms, cursor "
              << fixed(median(ours) * 1000, 1) << " ms, ratio " << fixed(ratio, 2) << "\n";
    return {"server-open-movelast-movefirst", fixed(ratio, 2) + "x raw keyset read", "1.5x",
            ratio <= 1.5};
}

Goal benchMoves(const std::string& uri) {
    std::cout << "\n[move] one move plus reading all 24 fields, over the socket\n";
    const auto database = Database::open(uri);
    Cursor cursor(*database);
    // 50 runs of 100 steps give 5,000 timed steps, as many as the 5,000 jumps.
    const vantrel::bench::MoveTimes times = vantrel::bench::timeMoves(cursor, 50, 5000);
    const std::vector<double>& stepping = times.stepping;
    const std::vector<double>& jumping = times.jumping;
    const std::size_t bytes = times.bytes;
    const double step = median(stepping) * 1e3;
    const double jump = median(jumping) * 1e3;
    std::cout << "  MoveNext/MovePrevious + 24 fields: median " << fixed(step, 3) << " ms over "
              << stepping.size() << " moves\n";
    std::cout << "  jump to a random row + 24 fields: median " << fixed(jump, 3) << " ms over "
              << jumping.size() << " jumps (" << bytes << " bytes read)\n";
    // The goal judges the slower kind of move: medians of 0.1 ms for a step and 0.4 ms for a jump
    // are reported as 0.4 ms.
    const double worst = std::max(step, jump);
    return {"server-move-and-24-fields", fixed(worst, 3) + " ms median", "0.5 ms", worst < 0.5};
}

Goal benchFind(const std::string& uri) {
    std::cout << "\n[find] worst case, no row matches \"" << kMissingText
              << "\": one raw ILIKE query over employer, job, task vs FindNext then FindFirst "
                 "(painting between steps, as the window does)\n";
    // Percent signs on both sides match the text anywhere in a field. With no match the raw query
    // has to rule out every row, which makes it a fair baseline for the worst case.
    const std::string pattern = std::string("%") + kMissingText + "%";
    const auto database = Database::open(uri);
    Cursor cursor(*database);
    cursor.moveLast();
    const std::int64_t rows = cursor.recordCount();
    RawServer raw(uri);
    std::vector<double> rawTimes;
    std::vector<double> ours;
    int betweenCalls = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::int64_t found = -1;
        rawTimes.push_back(timed([&] {
            found = raw.run("SELECT uniqueid FROM \"Strain\" WHERE employer ILIKE $1 OR job "
                            "ILIKE $1 OR task ILIKE $1",
                            pattern.c_str())
                        .first;
        }));
        // Each round starts a fifth of the table further on: with 1,000,000 rows at positions 0,
        // 200,000 and so on up to 800,000. The time then does not depend on one favourable
        // starting row.
        cursor.setAbsolutePosition(rows / 5 * (round % 5));
        bool noMatch = false;
        // Only counts, so the time measured is the search and its pauses without any painting. The
        // total is printed to show how often a window would get its turn.
        const Cursor::Between between = [&] { ++betweenCalls; };
        ours.push_back(timed([&] {
            cursor.findNext(kMissingText, between);
            if (cursor.noMatch())
                cursor.findFirst(kMissingText, between);
            noMatch = cursor.noMatch();
        }));
        // A match on either side would let a search stop early and no longer be the worst case.
        if (found != 0 || !noMatch)
            throw std::runtime_error("find: the search text occurs in the data");
        std::cout << "  round " << round + 1 << ": raw " << fixed(rawTimes.back() * 1000, 1)
                  << " ms, FindNext+FindFirst " << fixed(ours.back() * 1000, 1) << " ms\n";
    }
    const double ratio = median(ours) / median(rawTimes);
    std::cout << "  median: raw " << fixed(median(rawTimes) * 1000, 1) << " ms, cursor "
              << fixed(median(ours) * 1000, 1) << " ms, ratio " << fixed(ratio, 2) << " ("
              << betweenCalls << " pauses for the window)\n";
    return {"server-worst-case-find", fixed(ratio, 2) + "x one raw ILIKE query", "1.2x",
            ratio <= 1.2};
}

// One analyst: kWriteBacks saves, each adding its own mark to the task of
// one of the shared rows. A conflict is shown (the save throws); the writer
// then takes what is stored and adds the mark again, as an analyst would.
int writer(const std::string& uri, const std::string& name) {
    // Runs in a child process started by benchTwoWriters, with its own connection, so the two
    // writers meet only in the database.
    const auto database = Database::open(uri);
    Cursor cursor(*database);
    // Seeding with the name gives A and B different sequences. Both draw from the same 20
    // positions, so their saves often meet on one row.
    std::mt19937_64 random(std::hash<std::string>()(name));
    int conflicts = 0;
    for (int n = 0; n < kWriteBacks; ++n) {
        cursor.setAbsolutePosition(static_cast<std::int64_t>(random() % kSharedRows));
        // Each mark is unique, such as " A17", and its leading space keeps it a word of its own
        // when the marks are counted afterwards.
        const std::string mark = " " + name + std::to_string(n);
        // Repeats until the save goes through. Say B read an empty task while A stored " A0": B's
        // save of " B0" conflicts, TakeStored puts " A0" in the field, and the next pass saves "
        // A0 B0". Adding to the text read earlier would wipe out A's mark.
        for (;;) {
            cursor.setField(Column::Task, cursor.field(Column::Task).value_or("") + mark);
            try {
                cursor.saveEdits();
                break;
            } catch (const DatabaseError& error) {
                if (error.kind() != DatabaseError::Kind::Conflict)
                    throw;
                ++conflicts;
                cursor.resolveConflict(Column::Task, Cursor::Resolution::TakeStored);
            }
        }
    }
    // benchTwoWriters parses this line with fscanf, so the wording here and the format there must
    // change together.
    std::cout << "saved " << kWriteBacks << " conflicts " << conflicts << std::endl;
    return 0;
}

Goal benchTwoWriters(const std::string& self, const std::string& host) {
    std::cout << "\n[write-backs] two processes, " << kWriteBacks << " saves each on the same "
              << kSharedRows << " rows\n";
    const std::string uri = benchUri(host);
    RawServer raw(uri);
    // Every run uses the same mark names, so marks left from an earlier run would hide lost ones.
    // The writers choose by position 0 to 19 and this by key 1 to 20: the same rows as long as the
    // keys run from 1 without gaps.
    raw.run("UPDATE \"Strain\" SET task = '' WHERE uniqueid <= " + std::to_string(kSharedRows));
    std::vector<FILE*> pipes;
    const double took = timed([&] {
        // Both writers are started before either is read. Reading inside this loop would wait for
        // A to finish before B began, and they would never compete.
        for (const char* name : {"A", "B"}) {
            const std::string command =
                "'" + self + "' --writer " + name + " --host '" + host + "'";
            FILE* pipe = popen(command.c_str(), "r");
            if (pipe == nullptr)
                throw std::runtime_error("cannot start a writer");
            pipes.push_back(pipe);
        }
        for (FILE*& pipe : pipes) {
            int saved = 0;
            int conflicts = 0;
            // Blocks until the writer prints its line at the end. The other one keeps running
            // meanwhile, since its single line fits in the pipe. An unreadable line sets -1, so
            // that pclose still collects the process before the error is thrown.
            if (std::fscanf(pipe, "saved %d conflicts %d", &saved, &conflicts) != 2)
                saved = -1;
            if (pclose(pipe) != 0 || saved != kWriteBacks)
                throw std::runtime_error("a writer failed");
            std::cout << "  writer: " << saved << " saves, " << conflicts
                      << " conflicts shown to it\n";
        }
    });
    // Every mark that a save stored must be there, once.
    std::map<std::string, int> marks;
    std::int64_t present = 0;
    {
        // Opened after both writers have ended, so the marks are read back from what the server
        // stored.
        const auto database = Database::open(uri);
        Cursor cursor(*database);
        for (int i = 0; i < kSharedRows; ++i) {
            cursor.setAbsolutePosition(i);
            std::istringstream words(cursor.field(Column::Task).value_or(""));
            for (std::string word; words >> word;)
                ++marks[word];
        }
    }
    std::int64_t lost = 0;
    std::int64_t twice = 0;
    for (const char* name : {"A", "B"}) {
        for (int n = 0; n < kWriteBacks; ++n) {
            // Looking up a mark that was never seen creates it with 0, which counts as lost. A
            // count of 1 is present, and 2 is both present and stored twice.
            const int seen = marks[name + std::to_string(n)];
            present += seen > 0;
            lost += seen == 0;
            twice += seen > 1;
        }
    }
    std::cout << "  " << fixed(took, 1) << " s; marks present " << present << " of "
              << 2 * kWriteBacks << ", lost " << lost << ", stored twice " << twice << "\n";
    // A mark stored twice misses the goal too, although the text shows only the lost ones: it
    // would mean that a save reported as a conflict had been stored after all.
    return {"server-lost-updates",
            std::to_string(lost) + " lost of " + std::to_string(2 * kWriteBacks) + " write-backs",
            "0", lost == 0 && twice == 0};
}

// Another session holds the row's lock (as a colleague's program in the
// middle of a save would): the save must end in a message, not a freeze.
Goal benchHeldLock(const std::string& uri) {
    std::cout << "\n[held lock] a save of a row whose lock another session holds\n";
    const auto database = Database::open(uri);
    Cursor cursor(*database);
    // The first position in key order, to match the row with the smallest uniqueid that the other
    // session locks below.
    cursor.setAbsolutePosition(0);
    RawServer other(uri);
    // A FOR UPDATE lock lasts until its transaction ends. Without BEGIN it would be released as
    // soon as the SELECT finished, and the save would meet no lock.
    other.run("BEGIN");
    other.run("SELECT uniqueid FROM \"Strain\" WHERE uniqueid = (SELECT min(uniqueid) FROM "
              "\"Strain\") FOR UPDATE");
    cursor.setField(Column::Task, cursor.field(Column::Task).value_or("") + " held");
    std::string message;
    const double took = timed([&] {
        try {
            cursor.saveEdits();
        } catch (const DatabaseError& error) {
            message = error.what();
        }
    });
    // Releases the row lock before the cursor is used again.
    other.run("ROLLBACK");
    // The failed save leaves the edit pending; dropping it keeps the " held" text from being
    // stored later.
    cursor.discardEdits();
    if (message.empty())
        throw std::runtime_error("held lock: the save went through");
    std::cout << "  message after " << fixed(took, 2) << " s: " << message << "\n";
    return {"server-held-lock-message", fixed(took, 2) + " s", "6 s", took <= 6.0};
}

// vantrel --copy of every bench row into a team table that others use,
// while another session saves an analysis every 50 ms: the longest of those
// saves is what the copy costs the others.
Goal benchCopyBesideSaves(const std::string& host) {
    const std::string from = benchUri(host);
    const std::string into = "postgresql://vantrel@/vantrel_tests?host=" + host +
                             "&options=-csearch_path%3Dbench_copy&application_name=vantrel-bench";
    {
        RawServer admin(from);
        // An interrupted run can leave this schema behind. Dropping it with its tables makes the
        // copy start from the same 20 seed rows each time.
        admin.run("DROP SCHEMA IF EXISTS bench_copy CASCADE");
        admin.run("CREATE SCHEMA bench_copy");
    }
    vantrel::data::postgres::createTeamDatabase(into);
    {
        RawServer seed(into);
        // These 20 rows are there for the loop below to edit while the copy runs; its n / 2 % 20
        // must stay within their number.
        seed.run("INSERT INTO \"Strain\" (employer, job, task) SELECT 'Seed', 'Job ' || i, '' "
                 "FROM generate_series(1, 20) i");
    }
    const auto source = vantrel::data::openStore(from);
    const std::int64_t rows = source->countRows();
    std::cout << "\n[copy beside saves] --copy of " << rows
              << " rows into a table in use, while another session saves every 50 ms\n";
    // Atomic because the copying thread clears it while this thread polls it. The plain variables
    // after it need no lock: they are read only after join(), which makes the thread's writes
    // visible here.
    std::atomic<bool> copying{true};
    std::int64_t copied = 0;
    double copyTook = 0;
    std::string copyFailure;
    std::thread copy([&] {
        // An exception that leaves a thread's function ends the whole program, so its text is kept
        // and thrown again after the join. Catching it also lets the thread reach the line that
        // clears `copying`, without which the loop below would never stop.
        try {
            const auto target = vantrel::data::openStore(into);
            copyTook = timed([&] { copied = vantrel::data::copyAnalyses(*source, *target); });
        } catch (const std::exception& error) {
            copyFailure = error.what();
        }
        copying = false;
    });
    const auto database = Database::open(into);
    Cursor cursor(*database);
    std::vector<double> saves;
    // Even turns edit a seed row and odd turns add a new one, so both kinds of save are measured.
    // n = 0 edits position 0, n = 2 position 1, and n = 40 comes back to 0.
    for (int n = 0; copying; ++n) {
        saves.push_back(timed([&] {
            if (n % 2 == 0) {
                cursor.setAbsolutePosition(n / 2 % 20);
                cursor.setField(Column::Task, cursor.field(Column::Task).value_or("") + " s");
                cursor.saveEdits();
            } else {
                cursor.addNew();
                cursor.setField(Column::Employer, "saved beside the copy");
                cursor.update();
            }
        }));
        // The pause lies outside the timed part, so the figures hold only the saves.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    copy.join();
    if (!copyFailure.empty())
        throw std::runtime_error("copy beside saves: " + copyFailure);
    if (copied != rows)
        throw std::runtime_error("copy beside saves: not every row was copied");
    // The longest save decides, because a median would hide a single freeze: 199 saves of 3 ms and
    // one of 1.4 s have a median of 3 ms and still miss the goal.
    const double longest = *std::max_element(saves.begin(), saves.end());
    std::cout << "  copy " << fixed(copyTook, 1) << " s; " << saves.size()
              << " saves beside it, median " << fixed(median(saves) * 1000, 1)
              << " ms, longest delay seen " << fixed(longest * 1000, 1) << " ms\n";
    RawServer(from).run("DROP SCHEMA bench_copy CASCADE");
    return {"server-copy-delays-others-save", fixed(longest, 3) + " s longest", "1 s",
            longest <= 1.0};
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t rows = 1'000'000;
    std::string host;
    std::string writerName;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rows" && i + 1 < argc)
            rows = std::stoull(argv[++i]);
        else if (argument == "--host" && i + 1 < argc)
            host = argv[++i];
        else if (argument == "--writer" && i + 1 < argc)
            writerName = argv[++i];
        else {
            std::cerr << "usage: run-postgres-benchmark --host SOCKET_FOLDER [--rows N]\n";
            return 2;
        }
    }
    if (host.empty()) {
        std::cerr << "usage: run-postgres-benchmark --host SOCKET_FOLDER [--rows N]\n";
        return 2;
    }
    try {
        // A writer's process needs only the host and leaves here, before the table is checked or
        // filled and before any measurement starts.
        if (!writerName.empty())
            return writer(benchUri(host), writerName);
        ensureRows(host, rows);
        const std::string uri = benchUri(host);
        RawServer raw(uri);
        // Joining the three text columns makes the server read their contents, so the first timed
        // query does not pay alone for loading them.
        raw.run("SELECT count(employer || job || task) FROM \"Strain\""); // warm the cache
        std::cout << "PostgreSQL " << PQlibVersion() << " (libpq), " << rows
                  << " rows, socket folder " << host << "\n";
        std::vector<Goal> goals;
        // The measurements that only read come first. The later ones change tasks and load the
        // server with a copy, which would otherwise weigh on the timings of opening, moving and
        // finding.
        goals.push_back(benchOpen(uri));
        goals.push_back(benchMoves(uri));
        goals.push_back(benchFind(uri));
        goals.push_back(
            benchTwoWriters(std::filesystem::read_symlink("/proc/self/exe").string(), host));
        goals.push_back(benchHeldLock(uri));
        goals.push_back(benchCopyBesideSaves(host));
        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "run-postgres-benchmark: " << error.what() << "\n";
        return 2;
    }
}

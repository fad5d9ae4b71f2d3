/*
 * Opens a location as a server's or a file's store, and copies all analyses from one store to
 * another or into a new file. Both copies hold a snapshot of the source throughout and move the
 * rows first, because jobs and timing studies refer to analyses by key and timing studies refer to
 * sub-tasks as well. The target is committed or published as the last step, after everything that
 * can still throw.
 */
#include "data/OpenStore.h"

#include "data/CaseFold.h"
#include "data/DatabaseError.h"
#include "data/Log.h"
#include "data/StrainDatabaseFile.h"
#include "data/StrainDatabaseWriter.h"
#include "data/jobs/JobCopy.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/jobs/SqliteJobStore.h"
#include "data/postgres/PostgresStore.h"
#include "data/postgres/ServerAddress.h"
#include "data/sqlite/ExactCopy.h"
#include "data/sqlite/SqliteStore.h"
#include "data/timing/TimingBackends.h"

#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace vantrel::data {

namespace {

// Rows asked for in one read, which bounds what copyAnalyses() holds in memory.
// copyAnalysesToNewFile() also takes a read of fewer rows as the last one.
constexpr std::size_t kBatch = 2000;

// A server keeps texts as valid UTF-8 without zero bytes; bytes from a file
// that are none would be refused by it, or cut short at the zero on the way.
void requireServerText(const Row& row) {
    // Starts at 1 because column 0 is the uniqueid, which serves to name the row in the error. A
    // null value has no bytes to check and passes.
    for (int c = 1; c < model::kColumnCount; ++c) {
        const auto& value = row[static_cast<std::size_t>(c)];
        if (!value)
            continue;
        bool valid = value->find('\0') == std::string::npos;
        for (std::size_t i = 0; valid && i < value->size();) {
            std::size_t length = 1;
            const char32_t code = decodeUtf8(*value, i, length);
            // A code from 0xDC80 to 0xDCFF stands for a byte that could not be decoded. These are
            // surrogates, which valid UTF-8 never encodes, so no real character is refused by this
            // test.
            valid = !(code >= 0xDC80 && code <= 0xDCFF);
            i += length;
        }
        if (!valid)
            throw DatabaseError(
                DatabaseError::Kind::Storage, 0,
                {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                        "The analysis with ID %1 holds in column %2 bytes that "
                                        "are no text (not UTF-8, or a zero byte), which a team "
                                        "database cannot store."),
                 {row[0].value_or("?"),
                  std::string(model::columnName(static_cast<model::Column>(c)))}});
    }
}

// The jobs beside a store's table Strain, over the store's own connection so
// that they are read and written in its transaction.
std::unique_ptr<jobs::JobStore> jobsBeside(Store& store) {
    if (auto* file = dynamic_cast<sqlite::SqliteStore*>(&store))
        return std::make_unique<jobs::SqliteJobStore>(file->connection());
    if (auto* server = dynamic_cast<postgres::PostgresStore*>(&store))
        return std::make_unique<jobs::PostgresJobStore>(server->connection(), server->readOnly());
    // A store of another kind has no jobs; the callers take null as nothing to copy.
    return nullptr;
}

// Returns 0 when either side has no job store. subtaskIds, when given, receives the new id of each
// copied sub-task under its old one, which the timing copy needs.
std::int64_t copyJobsBetween(Store& from, Store& to, const jobs::AnalysisKeys& analysisKey,
                             std::map<std::int64_t, std::int64_t>* subtaskIds = nullptr) {
    const auto source = jobsBeside(from);
    const auto target = jobsBeside(to);
    if (!source || !target)
        return 0;
    // The cast to a reference throws std::bad_cast rather than giving null, so a job store used as
    // a target must also be a JobCopyTarget.
    return jobs::copyJobs(*source, *target, dynamic_cast<jobs::JobCopyTarget&>(*target),
                          analysisKey, subtaskIds);
}

bool hasJobs(Store& store) {
    const auto jobs = jobsBeside(store);
    return jobs && jobs->hasJobTables();
}

bool hasTiming(Store& store) {
    const auto timing = timing::timingBackendBeside(store);
    return timing && timing->hasTables();
}

// The jobs, then the timing studies and stills with their links following
// the analyses and sub-tasks to their keys in to.
void copyJobsAndTiming(Store& from, Store& to, const jobs::AnalysisKeys& analysisKey) {
    // Filled by the job copy and read by the timing copy, so the jobs have to go first.
    std::map<std::int64_t, std::int64_t> subtaskIds;
    copyJobsBetween(from, to, analysisKey, &subtaskIds);
    const auto source = timing::timingBackendBeside(from);
    const auto target = timing::timingBackendBeside(to);
    if (!source || !target)
        return;
    timing::copyTiming(
        *source, *target, analysisKey, [&](std::int64_t id) -> std::optional<std::int64_t> {
            // A sub-task that was not copied has no new id: nullopt tells copyTiming() so, instead
            // of passing on an id that means nothing in the target.
            const auto found = subtaskIds.find(id);
            return found == subtaskIds.end() ? std::nullopt : std::optional(found->second);
        });
}

// Takes location as UTF-8 on every platform; a path made from plain char would be read in the
// system's code page on Windows.
std::filesystem::path pathOf(std::string_view location) {
    return std::filesystem::path(std::u8string(location.begin(), location.end()));
}

} // namespace

std::unique_ptr<Store> openStore(std::string_view location, OpenOptions options) {
    const bool onServer = postgres::isServerUri(location);
    // A URI may name a user and options: the log names only the database and its server.
    const std::optional<std::string> server =
        onServer ? postgres::describeServer(location) : std::nullopt;
    // What the log lines below call the database: a path in quotes, a server as describeServer()
    // words it, or a fixed phrase when the URI cannot be read.
    const std::string shown =
        onServer ? server.value_or("(a team database)") : '"' + std::string(location) + '"';
    try {
        std::unique_ptr<Store> store;
        if (onServer) {
            store =
                postgres::PostgresStore::open(location, options.prompt, std::move(options.waiting));
        } else {
            const std::filesystem::path file = pathOf(location);
            // With an error code exists() answers false instead of throwing when the path cannot
            // be examined, so creating the file is then tried as well.
            std::error_code ignored;
            if (options.createFile && !std::filesystem::exists(file, ignored)) {
                logDebug(kLog, "creating the new database ", shown);
                createStrainDatabase(file);
            }
            store = sqlite::SqliteStore::open(file, options.access, options.busyTimeout);
        }
        logDebug(kLog, "opened the database ", shown,
                 store->readOnly() ? " for reading only" : " for reading and writing");
        return store;
    } catch (const DatabaseError& error) {
        // What the analyst was shown, in English: the store's texts never hold a password,
        // except the words of a URI that could not be read, which may quote any part of it.
        logDebug(kLog, "could not open the database ", shown, " (kind ",
                 static_cast<int>(error.kind()), ", code ", error.code(), "): ",
                 onServer && !server ? std::string("its address is not a valid URI")
                                     : std::string(error.what()));
        // Passes on the same exception, its kind and code intact; the catch is there for the log
        // alone.
        throw;
    }
}

std::int64_t copyAnalyses(Store& from, Store& to) {
    // Begun before the largest key is read, so that the key and the rows come from the same state
    // of the source.
    StoreTransaction read = from.transaction(TransactionKind::Snapshot);
    const bool mayKeepKeys = to.reserveKeys(from.largestKey().value_or(0));
    StoreTransaction write = to.transaction(TransactionKind::Write);
    // The old keys stay only when the target could reserve them and holds no analysis. Otherwise
    // it numbers the copies itself, and newKeys records which key became which if jobs or timing
    // studies need it.
    const bool keepKeys = mayKeepKeys && to.countRows() == 0;
    // The links of jobs and timing studies to analyses follow the analyses
    // to their new keys.
    const bool withJobs = hasJobs(from) || hasTiming(from);
    std::map<std::int64_t, std::int64_t> newKeys;
    // Holds newKeys by reference, so it finds the entries added while the rows are copied; it
    // gives complete answers only after the last row. A key without an entry gives nullopt.
    const jobs::AnalysisKeys analysisKey = [&](std::int64_t key) -> std::optional<std::int64_t> {
        if (keepKeys)
            return key;
        const auto found = newKeys.find(key);
        return found == newKeys.end() ? std::nullopt : std::optional(found->second);
    };
    const auto* fromFile = dynamic_cast<const sqlite::SqliteStore*>(&from);
    const auto* toFile = dynamic_cast<const sqlite::SqliteStore*>(&to);
    // Between two files SQLite copies the values itself, since passing them through Row would turn
    // each into text and lose its storage class.
    if (fromFile && toFile) {
        const std::int64_t copied = sqlite::copyRowsExactly(
            fromFile->connection(), toFile->connection(), keepKeys, withJobs ? &newKeys : nullptr);
        if (withJobs)
            copyJobsAndTiming(from, to, analysisKey);
        read.commit();
        write.commit();
        return copied;
    }
    const bool toServer = toFile == nullptr;
    std::vector<Row> batch;
    batch.reserve(kBatch);
    // The smallest value, not 0, so that negative keys are read too.
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    std::int64_t copied = 0;
    for (;;) {
        batch.clear();
        from.readRows(after, kBatch, [&](const Row& row) {
            // Checked before the row joins the batch, so a value the server cannot store stops the
            // copy before its batch is sent.
            if (toServer)
                requireServerText(row);
            batch.push_back(row);
        });
        // Ends on an empty read, not a short one: 4500 rows come as 2000, 2000, 500 and then none.
        if (batch.empty())
            break;
        // The next read goes on after this key, which relies on rows arriving in ascending key
        // order.
        after = std::stoll(*batch.back()[0]);
        std::vector<std::int64_t> keys;
        // New keys are asked for only when links must follow them; otherwise keys stays empty and
        // the loop below does nothing.
        to.insertRows(batch, keepKeys, withJobs && !keepKeys ? &keys : nullptr);
        // Pairs by position: keys[i] is the new key of batch[i]. If the row with key 7 is stored
        // as 107, newKeys[7] becomes 107.
        for (std::size_t i = 0; i < keys.size() && i < batch.size(); ++i)
            newKeys[std::stoll(*batch[i][0])] = keys[i];
        copied += static_cast<std::int64_t>(batch.size());
    }
    // Only now does newKeys cover every analysis a job or study may refer to.
    if (withJobs)
        copyJobsAndTiming(from, to, analysisKey);
    read.commit();
    write.commit();
    return copied;
}

std::int64_t copyAnalysesToNewFile(Store& from, const std::filesystem::path& target) {
    StoreTransaction read = from.transaction(TransactionKind::Snapshot);
    const auto* fromFile = dynamic_cast<const sqlite::SqliteStore*>(&from);
    // From a file the new table is modelled on the source's, so that its column types do not
    // convert the values copied into it.
    StrainDatabaseWriter writer(target, fromFile ? sqlite::strainTableLike(fromFile->connection())
                                                 : std::string());
    std::int64_t copied = 0;
    if (fromFile) {
        copied = sqlite::copyRowsExactly(fromFile->connection(), writer.connection(), true);
    } else {
        std::int64_t after = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            // Rows go to the writer as they are read, without a batch in between, each under its
            // own key.
            const std::size_t got = from.readRows(after, kBatch, [&](const Row& row) {
                after = std::stoll(*row[0]);
                writer.append(after, row);
            });
            copied += static_cast<std::int64_t>(got);
            // A short read is the last: 4500 rows take three reads, and 4000 take three as well,
            // the third giving none.
            if (got < kBatch)
                break;
        }
    }
    // Every analysis keeps its key here, so links need no translation and no map is built.
    const auto same = [](std::int64_t key) -> std::optional<std::int64_t> { return key; };
    if (hasJobs(from)) {
        const auto source = jobsBeside(from);
        jobs::SqliteJobStore target(writer.connection());
        // The job store, which hides the path of the same name in this block, is passed twice: as
        // the store and as the copy's target.
        jobs::copyJobs(*source, target, target, same);
    }
    if (hasTiming(from)) {
        // The new file's jobs kept their ids, and so do the sub-tasks' links.
        const auto source = timing::timingBackendBeside(from);
        const auto target = timing::sqliteTimingBackend(writer.connection());
        timing::copyTiming(*source, *target, same, same);
    }
    read.commit();
    // Last, because the file gets its name here: a throw in any copy above leaves no half-filled
    // database at target.
    writer.publish(false);
    return copied;
}

} // namespace vantrel::data

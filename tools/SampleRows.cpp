/*
 * Makes up analyses from a seeded random engine and writes them in bulk to a new database.
 * SampleRows::next() fills one row with texts and usually lets the model calculate the results
 * through RowFields, an adapter over that row. generateStrainDatabase() feeds such rows to one
 * prepared insert in a partial file, which gets its final name only after the commit.
 */
#include "SampleRows.h"

#include "RawDatabase.h"

#include "data/DatabaseError.h"
#include "data/StrainDatabaseFile.h"
#include "model/Calculation.h"
#include "model/RatingScale.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vantrel::tools {

namespace {

using model::Column;

// Entries are picked by index modulo the length, so adding, removing or moving one changes the
// rows that a given seed yields. The same holds for the lists below.
constexpr std::string_view kDepartments[] = {
    "Assembly",        "Packaging",         "Shipping & Receiving",
    "Meat Processing", "Poultry Deboning",  "Electronics",
    "Sewing Room",     "Warehouse",         "Machining",
    "Quality Control", "Upholstery",        "Bakery",
    "Dairy",           "Print Shop",        "Müller Metallbau",
    "Café Kitchen",    "O'Brien Logistics", "Laundry",
    "Cabinet Shop",    "Injection Molding", "Paint Line",
    "Fish Filleting",  "Dental Lab",        "Mail Room",
    "Øresund Seafood", "Textile Finishing", "Battery Plant",
    "Hospital Supply",
};

constexpr std::string_view kJobs[] = {
    "Line Worker",     "Packer",          "Machine Operator", "Deboner",       "Sewing Operator",
    "Inspector",       "Forklift Driver", "Assembler",        "Cashier",       "Data Entry Clerk",
    "Trimmer",         "Welder",          "Press Operator",   "Order Picker",  "Baker",
    "Upholsterer",     "Lab Technician",  "Meat Cutter",      "Bench Hand",    "Sorter",
    "Kommissionierer", "Schweißer",       "Material Handler", "Hand Finisher",
};

constexpr std::string_view kTasks[] = {
    "Trim thigh meat",
    "Insert screws",
    "Tape boxes",
    "Pack cartons",
    "Scan items",
    "Cut fabric",
    "Route wire harness",
    "Label bottles",
    "Debone breast",
    "Load pallets",
    "Stitch seams",
    "Deburr castings",
    "Inspect circuit boards",
    "Knead dough",
    "Staple upholstery",
    "Wrap sandwiches",
    "Fold towels",
    "Sand cabinet doors",
    "Crimp connectors",
    "Fillet salmon",
    "Polish crowns",
    "Sort letters",
    "Gewinde schneiden",
    "Drive rivets",
    "Bag groceries",
    "Snap on covers",
    "Peel shrimp",
    "Glue soles",
    "Torque bolts",
    "Pick orders",
};

constexpr std::string_view kAnalysts[] = {
    "J. Smith",  "R. Moore",    "S. Garg",   "A. Müller", "T. O'Neil", "M. Nguyen",
    "K. Larsen", "P. Kowalski", "L. García", "D. Okafor", "E. Brandt", "C. Rossi",
};

// Whatever holds one row's texts for the calculation.
class RowFields : public model::AnalysisFields {
public:
    // Keeps a reference, so the row must outlive this object; what the calculation sets lands
    // directly in the row.
    explicit RowFields(SampleRow& row) : m_row(row) {}
    std::string text(Column column) const override {
        const auto& value = m_row[static_cast<std::size_t>(column)];
        // The calculation's interface knows no NULL, so a missing value reads as an empty text.
        return value ? *value : std::string();
    }
    void setText(Column column, const std::string& text) override {
        m_row[static_cast<std::size_t>(column)] = text;
    }

private:
    SampleRow& m_row;
};

} // namespace

SampleRows::SampleRows(std::uint64_t seed) : m_random(seed) {
}

SampleRow SampleRows::next() {
    // Takes any of the lists above; an empty one would divide by zero.
    const auto pick = [this](const auto& list) -> std::string {
        return std::string(list[m_random() % std::size(list)]);
    };
    // Both ends are included: number(1, 12) takes a remainder from 0 to 11 and adds 1. high must
    // not be below low.
    const auto number = [this](int low, int high) {
        return low + static_cast<int>(m_random() % static_cast<std::uint64_t>(high - low + 1));
    };
    const auto sometimesNull = [&](std::string value) -> std::optional<std::string> {
        // Three of the hundred possible draws, 0, 1 and 2, give NULL.
        if (number(0, 99) < 3)
            return std::nullopt;
        return value;
    };
    // Takes the name from the model's own scale, so the calculation meets only ratings it knows.
    const auto level = [&](const model::RatingScale& scale) {
        return std::string(scale.levels[m_random() % scale.levels.size()].name);
    };

    SampleRow row;
    const auto set = [&row](Column column, std::optional<std::string> value) {
        row[static_cast<std::size_t>(column)] = std::move(value);
    };
    set(Column::Employer, sometimesNull(pick(kDepartments)));
    set(Column::Job, sometimesNull(pick(kJobs)));
    set(Column::Task, sometimesNull(pick(kTasks)));
    // Ten characters and the terminator fit. Days stop at 28, so that every month has the day.
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", number(1, 12), number(1, 28),
                  number(1995, 2024));
    set(Column::Date, sometimesNull(date));
    set(Column::Analyst, sometimesNull(pick(kAnalysts)));

    const int obsMin = number(1, 30);
    const int obsSec = number(0, 59);
    // At least 60 seconds, since the minutes start at 1.
    const int observed = obsMin * 60 + obsSec;
    // From a twentieth of the observed time up to all of it, so the effort never lasts longer than
    // the observation. For 1 min 0 s that is 3 to 60 seconds; a draw of 60 is then stored as 1
    // minute and 0 seconds.
    const int effort = number(observed / 20, observed);
    set(Column::ObsMin, std::to_string(obsMin));
    set(Column::ObsSec, std::to_string(obsSec));
    set(Column::EffMin, std::to_string(effort / 60));
    set(Column::EffSec, std::to_string(effort % 60));
    set(Column::Efforts, std::to_string(number(1, 40) * obsMin));
    // Counts half hours, so 2 to 24 means 1 to 12 hours: 6 is written as "3" and 5 as "2.5".
    const int halfHours = number(2, 24);
    set(Column::HoursPerDay,
        halfHours % 2 == 0 ? std::to_string(halfHours / 2) : std::to_string(halfHours / 2) + ".5");
    set(Column::Intensity, level(model::intensityScale()));
    set(Column::Posture, level(model::postureScale()));
    set(Column::Speed, level(model::speedScale()));

    // A draw of 0, one in twelve, skips the calculation and leaves the result columns NULL. It has
    // to come after the inputs are set, because the calculation reads them from the row.
    if (number(0, 11) != 0) {
        RowFields fields(row);
        // A failed step leaves its results empty, as it would on screen.
        (void)model::Calculate(fields);
    }
    return row;
}

void generateStrainDatabase(const std::filesystem::path& file, std::uint64_t rows,
                            std::uint64_t seed) {
    // Asked first, so that a long run is not wasted on a name that is already taken.
    if (std::filesystem::exists(file))
        throw data::DatabaseError(data::DatabaseError::Kind::AlreadyExists, 0,
                                  "The file \"" + file.string() + "\" already exists.");
    // Lies beside the target, so the rename at the end stays within one folder and need not copy
    // data.
    std::filesystem::path partial = file;
    partial += ".partial";
    // Clears what an interrupted run may have left; it is no error if there is nothing to remove.
    std::filesystem::remove(partial);
    data::createStrainDatabase(partial);

    RawDatabase db(partial);
    // A file nobody else sees until it is complete needs no journal.
    db.execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;");
    {
        std::string sql = "INSERT INTO Strain (";
        std::string values;
        // Starts at 1 to leave out uniqueid, which SQLite then assigns. This also makes the column
        // index equal to the parameter number, which the binding loop relies on.
        for (int i = 1; i < model::kColumnCount; ++i) {
            sql += i > 1 ? ", \"" : "\"";
            sql += model::columnNames()[static_cast<std::size_t>(i)];
            sql += '"';
            values += i > 1 ? ", ?" : "?";
        }
        sql += ") VALUES (" + values + ")";
        // Prepared once for all rows, and finalized at the end of this block, before the commit
        // and the change of journal mode.
        RawStatement insert(db, sql);
        SampleRows samples(seed);
        for (std::uint64_t n = 0; n < rows; ++n) {
            const SampleRow row = samples.next();
            // Binds NULLs too: reset() keeps old bindings, so a skipped column would repeat the
            // value of the row before.
            for (int i = 1; i < model::kColumnCount; ++i) {
                const auto& value = row[static_cast<std::size_t>(i)];
                insert.bind(i, value ? std::optional<std::string_view>(*value) : std::nullopt);
            }
            insert.step();
            insert.reset();
        }
    }
    // The journal mode cannot change inside a transaction, so the commit comes first. DELETE
    // brings back SQLite's usual rollback journal.
    db.execute("COMMIT; PRAGMA journal_mode = DELETE;");

    // Asked again because writing may take long and a rename would replace, without any error, a
    // file that has appeared meanwhile. The partial file then stays until the next run removes it.
    if (std::filesystem::exists(file))
        throw data::DatabaseError(data::DatabaseError::Kind::AlreadyExists, 0,
                                  "The file \"" + file.string() + "\" already exists.");
    std::filesystem::rename(partial, file);
}

} // namespace vantrel::tools

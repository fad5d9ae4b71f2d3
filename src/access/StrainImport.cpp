/*
 * Converts table Strain of an Access file into a new Vantrel database. importAccessDatabase()
 * decides whether source and target are one file, opens the table and hands its reader to
 * importStrainTable(). That function maps the columns before anything is written, then takes row
 * by row: uniqueIdOf() gives the key, fieldText() the other texts, and the writer collects them.
 * The target gets its name in publish() at the very end; for a conversion in place, keepOriginal()
 * must have given the Access file a second name before that.
 */
#include "access/StrainImport.h"

#include "access/AccessError.h"
#include "access/AccessFile.h"
#include "data/DatabaseError.h"
#include "data/StrainDatabaseWriter.h"
#include "model/Columns.h"
#include "model/Conversions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace vantrel::access {

namespace {

using Kind = AccessError::Kind;
using model::Column;

// Joins several lambdas into one callable for std::visit. A lambda that takes const auto& loses to
// one that names the type exactly, so it can serve as the catch-all.
template <class... F> struct Overloaded : F... { using F::operator()...; };

std::string numberText(double value) {
    try {
        return model::NumberToText(value);
    } catch (const model::ConversionError&) {
        throw AccessError(Kind::BadValue, VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                                 "a number that is not finite"));
    }
}

// A Single holds about seven digits; its shortest text is what was typed.
double singleAsTyped(float value) {
    // Goes by way of text because plain widening keeps the binary error: 0.1f widened is
    // 0.10000000149011612, while its shortest text "0.1" reads back as the double 0.1.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double widened = value;
    std::from_chars(text.data(), written.ptr, widened);
    return widened;
}

std::optional<std::int64_t> wholeNumber(double value) {
    // Refuses fractions, infinities and NaN. The bound lies just below 2^53 (9007199254740992), up
    // to which a double holds whole numbers exactly, so the cast neither overflows nor meets a
    // rounded key: 12.0 gives 12, 12.5 gives nothing.
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > 9.0e15)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    // The whole text has to be the number: "12" gives 12, but for "12 " from_chars stops before
    // the blank and end falls short. An empty text or a number beyond 64 bits sets error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return key;
}

// uniqueid as the new table keeps it: a whole number, whatever kind of column held it.
std::optional<std::int64_t> uniqueIdOf(const JetValue& value) {
    // std::visit needs the same return type from each lambda, hence the ones spelled out. Null,
    // Yes/No, dates and bytes land in the last lambda and give no key.
    return std::visit(Overloaded{
                          [](std::int64_t v) -> std::optional<std::int64_t> { return v; },
                          [](double v) { return wholeNumber(v); },
                          [](float v) { return wholeNumber(double(v)); },
                          [](const Currency& v) -> std::optional<std::int64_t> {
                              // A count of 120000 is 12 and gives key 12; 125000 is 12.5 and gives
                              // none.
                              if (v.tenThousandths % 10000 != 0)
                                  return std::nullopt;
                              return v.tenThousandths / 10000;
                          },
                          [](const Decimal& v) { return wholeNumber(std::string_view(v.text)); },
                          [](const std::string& v) { return wholeNumber(std::string_view(v)); },
                          [](const auto&) -> std::optional<std::int64_t> { return std::nullopt; },
                      },
                      value);
}

bool hasNoText(JetType type) {
    return type == JetType::Binary || type == JetType::Ole || type == JetType::Other;
}

std::string columnList(const std::vector<std::string_view>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += i == 0 ? "" : ", ";
        list += names[i];
    }
    return list;
}

// Where the reader's column of each of the 24 is; refuses a table that lacks one.
std::array<std::size_t, model::kColumnCount> mapColumns(const std::vector<JetColumn>& columns,
                                                        const std::filesystem::path& source) {
    constexpr std::size_t kAbsent = ~std::size_t{0};
    std::array<std::size_t, model::kColumnCount> where;
    where.fill(kAbsent);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (const auto column = model::findColumn(columns[i].name))
            where[static_cast<std::size_t>(*column)] = i;
    }
    std::vector<std::string_view> missing;
    for (int i = 0; i < model::kColumnCount; ++i) {
        if (where[static_cast<std::size_t>(i)] == kAbsent)
            missing.push_back(model::columnNames()[static_cast<std::size_t>(i)]);
    }
    if (!missing.empty())
        throw AccessError(
            Kind::MissingColumns,
            accessMessage(source,
                          {missing.size() == 1
                               ? VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                        "lacks the column %1 in table Strain.")
                               : VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                        "lacks the columns %1 in table Strain."),
                           {columnList(missing)}}));
    // Comes after the check for missing columns because it indexes columns with where, and a slot
    // still at kAbsent would be out of range.
    for (int i = 0; i < model::kColumnCount; ++i) {
        const JetColumn& column = columns[where[static_cast<std::size_t>(i)]];
        if (hasNoText(column.type))
            throw AccessError(
                Kind::BadValue,
                accessMessage(
                    source, {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                    "keeps %1 of table Strain as %2, which has no "
                                                    "text to bring over."),
                             {column.name, std::string(jetTypeName(column.type))}}));
    }
    return where;
}

// Strain.mdb gives Strain.mdb.access, then Strain.mdb.access-2, -3 and so on, until a name is free
// or already belongs to this same file.
std::filesystem::path keptName(const std::filesystem::path& source) {
    for (int n = 1;; ++n) {
        std::filesystem::path kept = source;
        kept += n == 1 ? std::string(".access") : ".access-" + std::to_string(n);
        std::error_code error;
        if (!std::filesystem::exists(kept, error))
            return kept;
        // Kept already by a conversion that did not finish.
        if (std::filesystem::equivalent(source, kept, error))
            return kept;
    }
}

// The Access file under a second name, so that it stays when the new
// database takes the first. Returns a way to undo it.
std::function<void()> keepOriginal(const std::filesystem::path& source,
                                   const std::filesystem::path& kept) {
    std::error_code error;
    // The second name was there before this run, so undoing must leave it alone.
    if (std::filesystem::equivalent(source, kept, error))
        return [] {};
    // With a hard link both names lead to the same file, so source stays in place until the new
    // database replaces it, and undoing just drops the second name.
    std::filesystem::create_hard_link(source, kept, error);
    if (!error)
        return [kept] {
            // The undo runs while another exception is being handled; the error_code form keeps a
            // failure here from replacing that exception.
            std::error_code ignored;
            std::filesystem::remove(kept, ignored);
        };
    // A file system without hard links: a moment without the file at all.
    error.clear();
    std::filesystem::rename(source, kept, error);
    if (error)
        throw AccessError(
            Kind::Target,
            accessMessage(source, {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                          "could not be kept as \"%1\": %2."),
                                   {kept.string(), error.message()}}));
    // After the rename source no longer exists, so undoing moves the file back instead of removing
    // it.
    return [source, kept] {
        std::error_code ignored;
        std::filesystem::rename(kept, source, ignored);
    };
}

} // namespace

// Has no catch-all, unlike uniqueIdOf(): a new alternative of JetValue needs its own lambda. What
// is thrown is a fragment without file, column or key, which importStrainTable() completes.
std::optional<std::string> fieldText(const JetValue& value) {
    return std::visit(
        Overloaded{
            [](const Null&) -> std::optional<std::string> { return std::nullopt; },
            [](bool v) -> std::optional<std::string> { return v ? "True" : "False"; },
            [](std::int64_t v) -> std::optional<std::string> { return numberText(double(v)); },
            [](float v) -> std::optional<std::string> { return numberText(singleAsTyped(v)); },
            [](double v) -> std::optional<std::string> { return numberText(v); },
            [](const Currency& v) -> std::optional<std::string> {
                return numberText(double(v.tenThousandths) / 10000.0);
            },
            [](const DateTime& v) -> std::optional<std::string> {
                try {
                    return isoDateTime(v);
                } catch (const std::domain_error&) {
                    throw AccessError(Kind::BadValue, VANTREL_TRANSLATE_NOOP(
                                                          "vantrel::access::AccessError",
                                                          "a date outside the years 100 to 9999"));
                }
            },
            [](const Decimal& v) -> std::optional<std::string> {
                double number = 0;
                const char* end = v.text.data() + v.text.size();
                const auto [stop, error] = std::from_chars(v.text.data(), end, number);
                // Digits that do not read completely as a double, or are out of its range, are
                // passed on as they stand.
                if (error != std::errc() || stop != end)
                    return v.text;
                return numberText(number);
            },
            [](const std::string& v) -> std::optional<std::string> { return v; },
            [](const Bytes&) -> std::optional<std::string> {
                throw AccessError(Kind::BadValue,
                                  VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                         "binary data, which has no text"));
            },
        },
        value);
}

ImportResult importStrainTable(TableReader& strain, const std::filesystem::path& source,
                               const std::filesystem::path& target, bool inPlace,
                               const ImportProgress& progress) {
    // Runs before the writer exists, so a table with missing or unusable columns is refused before
    // any output is begun.
    const std::array<std::size_t, model::kColumnCount> where = mapColumns(strain.columns(), source);
    const std::size_t keyAt = where[static_cast<std::size_t>(Column::UniqueId)];
    ImportResult result;
    try {
        data::StrainDatabaseWriter writer(target);
        std::unordered_set<std::int64_t> keys;
        JetRow row;
        data::StrainDatabaseWriter::Row texts;
        while (strain.next(row)) {
            const std::uint64_t number = result.analyses + 1;
            const std::optional<std::int64_t> key = uniqueIdOf(row[keyAt]);
            if (!key)
                throw AccessError(
                    Kind::BadValue,
                    accessMessage(
                        source, {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                        "holds an analysis in table Strain whose "
                                                        "uniqueid is not a whole number (row %1)."),
                                 {std::to_string(number)}}));
            if (!keys.insert(*key).second)
                throw AccessError(
                    Kind::BadValue,
                    accessMessage(source,
                                  {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                          "holds two analyses with uniqueid %1 in "
                                                          "table Strain."),
                                   {std::to_string(*key)}}));
            // Begins at 1 because uniqueid goes to append() as the key. texts is reused from row
            // to row, so the other slots must all be set again, NULL included.
            for (int i = 1; i < model::kColumnCount; ++i) {
                const std::size_t at = where[static_cast<std::size_t>(i)];
                try {
                    texts[static_cast<std::size_t>(i)] = fieldText(row[at]);
                } catch (const AccessError& error) {
                    // Puts the fragment from fieldText() in place of %1, as in "holds binary data,
                    // which has no text in column ...", and adds the file, the column's own name
                    // and the key.
                    throw AccessError(
                        Kind::BadValue,
                        accessMessage(
                            source,
                            {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                    "holds %1 in column %2 of table Strain, "
                                                    "uniqueid %3."),
                             {error.text(), strain.columns()[at].name, std::to_string(*key)}}));
                }
            }
            writer.append(*key, texts);
            ++result.analyses;
            // The default progress is empty, and calling an empty std::function would throw. The
            // count was raised just before, so the first call says 1.
            if (progress)
                progress(result.analyses);
        }
        // The order matters: the Access file gets its second name first, then publish(true) puts
        // the new database under the first. The other way round the Access data would have no name
        // left.
        if (inPlace) {
            result.keptOriginal = keptName(target);
            const std::function<void()> undo = keepOriginal(target, result.keptOriginal);
            try {
                writer.publish(true);
            } catch (...) {
                // Takes back what keepOriginal() did, then passes the same exception on; a
                // DatabaseError still reaches the catch below.
                undo();
                throw;
            }
        } else {
            writer.publish(false);
        }
    } catch (const data::DatabaseError& error) {
        throw AccessError(Kind::Target, error.text());
    }
    return result;
}

ImportResult importAccessDatabase(const std::filesystem::path& source,
                                  const std::filesystem::path& target,
                                  const ImportProgress& progress) {
    std::error_code error;
    // Compares the files, not the names, so a link or another spelling of the path counts as in
    // place. A target that does not exist gives false instead of an exception.
    const bool inPlace = std::filesystem::equivalent(source, target, error);
    const std::unique_ptr<AccessFile> file = AccessFile::open(source);
    if (!inPlace && std::filesystem::exists(target, error))
        throw AccessError(Kind::Target,
                          {VANTREL_TRANSLATE_NOOP("vantrel::access::AccessError",
                                                  "The file \"%1\" already exists; Vantrel writes "
                                                  "the analyses only into a new file."),
                           {target.string()}});
    const std::unique_ptr<TableReader> strain = file->openTable("Strain");
    // In place the name passed on is source, so the new database takes over that name even if
    // target reached the file by another. strain is declared after file and so is destroyed before
    // it.
    return importStrainTable(*strain, source, inPlace ? source : target, inPlace, progress);
}

} // namespace vantrel::access

#include "data/sqlite/UnicodeLike.h"

#include "data/CaseFold.h"
#include "data/LikePattern.h"
#include "data/sqlite/Connection.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace vantrel::data::sqlite {

namespace {

// A pattern compiled once per statement run and kept as SQLite's auxiliary
// data of the pattern argument, which stays put while that argument is a
// constant or a bound parameter.
struct CompiledPattern {
    std::optional<char32_t> escape;
    LikePattern pattern;
};

// like(pattern, subject [, escape]): the argument order of SQLite's own.
void likeOrThrow(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // sqlite3_value_text gives NULL for NULL, and LIKE with a NULL is NULL.
    const auto* pattern = sqlite3_value_text(argv[0]);
    const auto* subject = sqlite3_value_text(argv[1]);
    if (pattern == nullptr || subject == nullptr)
        return;
    const std::string_view subjectText(reinterpret_cast<const char*>(subject),
                                       static_cast<std::size_t>(sqlite3_value_bytes(argv[1])));
    std::optional<char32_t> escape;
    if (argc == 3) {
        const auto* escapeText = sqlite3_value_text(argv[2]);
        if (escapeText == nullptr)
            return;
        const std::string_view text(reinterpret_cast<const char*>(escapeText),
                                    static_cast<std::size_t>(sqlite3_value_bytes(argv[2])));
        std::size_t length = 0;
        const char32_t c = text.empty() ? 0 : decodeUtf8(text, 0, length);
        if (text.empty() || length != text.size()) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = c;
    }

    // SQLite keeps the auxiliary data only while the pattern argument stays the same.
    auto* compiled = static_cast<CompiledPattern*>(sqlite3_get_auxdata(context, 0));
    if (compiled != nullptr && compiled->escape == escape) {
        sqlite3_result_int(context, compiled->pattern.matches(subjectText) ? 1 : 0);
        return;
    }
    const std::string_view patternText(reinterpret_cast<const char*>(pattern),
                                       static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    sqlite3* db = sqlite3_context_db_handle(context);
    if (patternText.size() >
        static_cast<std::size_t>(sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    auto* fresh = new CompiledPattern{escape, LikePattern(patternText, escape)};
    sqlite3_result_int(context, fresh->pattern.matches(subjectText) ? 1 : 0);
    // SQLite may free it at once; it is not used after this call.
    sqlite3_set_auxdata(context, 0, fresh,
                        [](void* p) { delete static_cast<CompiledPattern*>(p); });
}

void like(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // No exception may cross SQLite's C frames; the only one here is bad_alloc.
    try {
        likeOrThrow(context, argc, argv);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

void installUnicodeLike(const Connection& connection) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const int arguments : {2, 3}) {
        connection.check(sqlite3_create_function_v2(connection.handle(), "like", arguments, flags,
                                                    nullptr, like, nullptr, nullptr, nullptr));
    }
}

} // namespace vantrel::data::sqlite

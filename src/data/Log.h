#pragma once

#include "data/Text.h"

#include <concepts>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace vantrel::data {

// What the layers without Qt tell support and not the analyst: a file
// refused and why, a database that could not be opened, a lost link, a
// retry, a commit settled. The program sends it to its logging categories
// (app/Log.h), which QT_LOGGING_RULES or --verbose switch on; until it does,
// nothing is written. Never a password, a connection string with one, or a
// stored text: file names, field names, numbers and the errors' own words.
enum class LogLevel { Debug, Warning };

struct LogCategory {
    const char* name;
};

inline constexpr LogCategory kLog{"vantrel.data"};

// Set once, before the first store is opened.
struct LogSink {
    bool (*enabled)(const char* category, LogLevel level) = nullptr;
    void (*write)(const char* category, LogLevel level, std::string_view message) = nullptr;
};
void setLogSink(LogSink sink) noexcept;

bool logEnabled(LogCategory category, LogLevel level) noexcept;
void writeLog(LogCategory category, LogLevel level, std::string_view message) noexcept;

// text in English with each verbatim part (a file name, the words of SQLite
// or a server, which may quote a stored value) as "...": what a failure was,
// for a log line about a failure whose words were not shown to the analyst.
std::string logSafeEnglish(const Text& text);

namespace detail {

inline void appendLogPart(std::string& line, std::string_view part) {
    line += part;
}
// Only a path itself, not a text that would convert to one.
template <class File>
requires std::same_as<File, std::filesystem::path>
inline void appendLogPart(std::string& line, const File& file) {
    line += '"';
#ifdef _WIN32
    // UTF-16 there: the log takes UTF-8, as the rest of the line.
    const std::u8string name = file.u8string();
    line.append(reinterpret_cast<const char*>(name.data()), name.size());
#else
    line += file.native();
#endif
    line += '"';
}
template <class Number>
requires std::is_arithmetic_v<Number> &&
    (!std::same_as<Number, char>)inline void appendLogPart(std::string& line, Number number) {
    line += std::to_string(number);
}

} // namespace detail

// The parts joined into one line, built only when the category takes it;
// a path is quoted.
template <class... Parts> void logDebug(LogCategory category, const Parts&... parts) {
    if (!logEnabled(category, LogLevel::Debug))
        return;
    std::string line;
    (detail::appendLogPart(line, parts), ...);
    writeLog(category, LogLevel::Debug, line);
}

template <class... Parts> void logWarning(LogCategory category, const Parts&... parts) {
    if (!logEnabled(category, LogLevel::Warning))
        return;
    std::string line;
    (detail::appendLogPart(line, parts), ...);
    writeLog(category, LogLevel::Warning, line);
}

} // namespace vantrel::data

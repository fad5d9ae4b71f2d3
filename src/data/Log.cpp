/*
 * Hands the log lines of the layers without Qt to a sink held as two atomic function pointers.
 * While either is null logEnabled() answers false, so that callers build no line, and writeLog()
 * reads its pointer again and drops the message when there is none.
 */
#include "data/Log.h"

#include <atomic>
#include <vector>

namespace vantrel::data {

namespace {

// Stores on other threads (a copy, an export) log too.
std::atomic<bool (*)(const char*, LogLevel)> g_enabled{nullptr};
std::atomic<void (*)(const char*, LogLevel, std::string_view)> g_write{nullptr};

} // namespace

void setLogSink(LogSink sink) noexcept {
    g_write.store(sink.write);
    g_enabled.store(sink.enabled);
}

bool logEnabled(LogCategory category, LogLevel level) noexcept {
    const auto enabled = g_enabled.load(std::memory_order_relaxed);
    return enabled != nullptr && g_write.load(std::memory_order_relaxed) != nullptr &&
           enabled(category.name, level);
}

// Works through nested texts from the inside out: a source "%1 %2" with a verbatim first argument
// and the second "is a folder, not a file" gives "... is a folder, not a file".
std::string logSafeEnglish(const Text& text) {
    if (text.verbatim())
        return "...";
    std::vector<std::string> arguments;
    arguments.reserve(text.arguments().size());
    for (const Text& argument : text.arguments())
        arguments.push_back(logSafeEnglish(argument));
    return fillIn(text.source(), arguments);
}

void writeLog(LogCategory category, LogLevel level, std::string_view message) noexcept {
    if (const auto write = g_write.load(std::memory_order_relaxed))
        write(category.name, level, message);
}

} // namespace vantrel::data

/*
 * Puts Jet types and dates into words: a column type becomes the name used in messages, and a date
 * becomes ISO 8601 text. Both functions work on their argument alone and keep no state. A date
 * outside the supported range ends in std::domain_error, which fieldText turns into an
 * AccessError.
 */
#include "access/JetValue.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vantrel::access {

std::string_view jetTypeName(JetType type) {
    switch (type) {
    case JetType::Boolean:
        return "Yes/No";
    case JetType::Byte:
        return "Byte";
    case JetType::Integer:
        return "Integer";
    case JetType::LongInteger:
        return "Long Integer";
    case JetType::Currency:
        return "Currency";
    case JetType::Single:
        return "Single";
    case JetType::Double:
        return "Double";
    case JetType::DateTime:
        return "Date/Time";
    case JetType::Binary:
        return "Binary";
    case JetType::Text:
        return "Text";
    case JetType::Ole:
        return "OLE Object";
    case JetType::Memo:
        return "Memo";
    case JetType::ReplicationId:
        return "Replication ID";
    case JetType::Decimal:
        return "Decimal";
    case JetType::Other:
        break;
    }
    // Reached for Other. The switch has no default, so a compiler can warn when a new JetType is
    // left out.
    return "unknown kind";
}

std::string isoDateTime(DateTime value) {
    constexpr std::int64_t kSecondsPerDay = 86400;
    // Access keeps the years 100 to 9999.
    if (!std::isfinite(value.days) || value.days < -657434.0 || value.days >= 2958466.0)
        throw std::domain_error("date out of range");
    // The whole days count from 30 December 1899; the fraction is the time
    // of that day even when the days are negative.
    double wholeDays = std::trunc(value.days);
    // The fraction's sign is dropped because the time runs forwards: -1.25 is day -1 and 0.25 of a
    // day, 21600 seconds, so 1899-12-29T06:00:00.
    auto seconds = static_cast<std::int64_t>(
        std::llround(std::fabs(value.days - wholeDays) * double(kSecondsPerDay)));
    // Rounding can fill up the day: 1.999999 gives 86399.91 seconds, rounded to 86400, which
    // becomes midnight of day 2.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        wholeDays += 1;
    }
    using namespace std::chrono;
    const sys_days day = sys_days(year{1899} / December / 30) + days(std::int64_t(wholeDays));
    const year_month_day date(day);
    char text[48];
    const int y = int(date.year());
    const unsigned m = unsigned(date.month());
    const unsigned d = unsigned(date.day());
    const auto hh = int(seconds / 3600);
    const auto mm = int(seconds / 60 % 60);
    const auto ss = int(seconds % 60);
    // Day zero at midnight has no time to show and falls through to the date: 0.4375 gives
    // "10:30:00", 0.0 gives "1899-12-30".
    if (wholeDays == 0 && seconds != 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hh, mm, ss);
    else if (seconds == 0)
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", y, m, d);
    else
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", y, m, d, hh, mm, ss);
    return text;
}

} // namespace vantrel::access

// The strict conversion over any bytes: a text it accepts is one number, so
// the tolerant parse reads the same number from it; what it gives round-trips.
#include "RoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    try {
        value = model::ParseWholeNumber(text);
    } catch (const model::ConversionError&) {
        return 0;
    }
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(!(value == 0 && std::signbit(value)));
    FUZZ_CHECK(model::ParseLeadingNumber(text) == value);
    fuzz::checkRoundTrip(value);
    return 0;
}

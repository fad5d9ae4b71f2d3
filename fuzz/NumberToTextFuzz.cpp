// NumberToText over every bit pattern of a double: infinity and NaN are
// refused, every finite value is written so that it reads back.
#include "RoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    if (size < sizeof(double))
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) {
        bool refused = false;
        try {
            model::NumberToText(value);
        } catch (const model::ConversionError&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        return 0;
    }
    fuzz::checkRoundTrip(value);
    return 0;
}

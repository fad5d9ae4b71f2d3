// run-conversions-benchmark [N]: the three text/number conversions on N
// doubles (default 1,000,000): half of them any finite bit pattern, half of
// them what fields hold (ratios, products of multipliers, small counts).
// Prints the median time per call of five rounds. Not a test.

#include "BenchSupport.h"
#include "model/Conversions.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::bench::fixed;
using vantrel::bench::median;

// The fixed seed gives the same values for the same count. A turn adds one or two values, so the
// last may go one past the count, and resize() cuts it off: for a count of 3, two full turns make
// 4.
std::vector<double> sampleValues(std::size_t count) {
    std::mt19937_64 random(1995);
    std::uniform_int_distribution<int> small(0, 600);
    std::vector<double> values;
    values.reserve(count);
    while (values.size() < count) {
        const double any = std::bit_cast<double>(random());
        // Random bits can form an infinity or a NaN; such a pattern is dropped, though its turn
        // still adds the second value.
        if (std::isfinite(any))
            values.push_back(any);
        // The divisor lies between 1 and 97, so it cannot be zero and the quotient stays within 0
        // to 600.
        const double fieldLike = double(small(random)) / double(1 + small(random) % 97);
        values.push_back(fieldLike);
    }
    values.resize(count);
    return values;
}

// Times a whole pass and divides, as one call is too short for the clock: 5,000,000 ns over
// 1,000,000 calls is 5 ns.
template <typename Work> double nanosecondsPerCall(std::size_t calls, Work work) {
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        work();
        rounds.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                         double(calls));
    }
    return median(rounds);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    const std::vector<double> values = sampleValues(count);
    // Filled by the first measurement and read by the other two, so NumberToText has to run first.
    std::vector<std::string> texts(values.size());
    std::size_t length = 0;
    const double toText = nanosecondsPerCall(count, [&] {
        for (std::size_t i = 0; i < values.size(); ++i)
            texts[i] = vantrel::model::NumberToText(values[i]);
    });
    for (const std::string& text : texts)
        length += text.size();
    // Printing this sum uses the parsers' results, which keeps the compiler from dropping the
    // calls. It adds up over the rounds of both parsers.
    std::size_t sum = 0;
    const double whole = nanosecondsPerCall(count, [&] {
        for (const std::string& text : texts)
            sum += vantrel::model::ParseWholeNumber(text) > 1.0;
    });
    const double leading = nanosecondsPerCall(count, [&] {
        for (const std::string& text : texts)
            sum += vantrel::model::ParseLeadingNumber(text) > 1.0;
    });
    std::cout << count << " doubles, " << fixed(double(length) / double(count), 1)
              << " characters a text (checksum " << sum << ")\n"
              << "NumberToText        " << fixed(toText, 1) << " ns a call\n"
              << "ParseWholeNumber    " << fixed(whole, 1) << " ns a call\n"
              << "ParseLeadingNumber  " << fixed(leading, 1) << " ns a call\n";
    return 0;
}

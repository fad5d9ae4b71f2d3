/*
 * Checks three conversions between text and doubles, alone and against each other.
 * ParseLeadingNumber takes the number at the start of a text and gives 0 when there is none,
 * ParseWholeNumber throws ConversionError unless the text is one number and nothing else, and
 * NumberToText writes at most fifteen significant digits. Tables of cases fix the details of each,
 * then expectRoundTrip sends doubles out through NumberToText and back through both parses. The
 * last test swaps the process-wide locale and puts it back before it ends.
 */
#include "model/Conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

using namespace vantrel::model;

namespace {

// Serves only as a direction for nextafter, to step to the next double up.
constexpr double kHuge = std::numeric_limits<double>::infinity();

struct LeadingCase {
    const char* text;
    double expected;
};

class LeadingNumber : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumber, ReadsTheLeadingNumber) {
    const auto& c = GetParam();
    // EXPECT_DOUBLE_EQ allows a few units in the last place and takes -0 as equal to 0, so the
    // sign of zero needs its own test below.
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(c.text), c.expected) << "text: \"" << c.text << "\"";
}

// An exponent counts only if digits follow it: "1e+" gives 1, while "1 e 2" gives 100 because
// blanks are skipped there too. After &O the read ends at the first digit that is not octal, so
// "&O19" gives 1. A number too small for a double, such as 1E-400, becomes 0 and is no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumber,
    ::testing::Values(LeadingCase{"", 0}, LeadingCase{"abc", 0}, LeadingCase{"12", 12},
                      LeadingCase{" 1 2 ", 12}, // blanks between digits are skipped
                      LeadingCase{"1\t2", 12}, LeadingCase{"1\n2", 12},
                      LeadingCase{"12\r3", 12}, // a carriage return stops the read
                      LeadingCase{"12 min", 12}, LeadingCase{"12,5", 12},
                      LeadingCase{"3.14.15", 3.14}, // a second point stops the read
                      LeadingCase{".5", 0.5}, LeadingCase{"5.", 5}, LeadingCase{"-2.5", -2.5},
                      LeadingCase{"+7", 7}, LeadingCase{"-", 0}, LeadingCase{"+", 0},
                      LeadingCase{"-.", 0}, LeadingCase{"1.5E+3", 1500}, LeadingCase{"2e-2", 0.02},
                      LeadingCase{"1 e 2", 100}, LeadingCase{"1e", 1}, LeadingCase{"1e+", 1},
                      LeadingCase{"1ex5", 1}, LeadingCase{"&H1F", 31}, LeadingCase{"&h1f", 31},
                      LeadingCase{"&O17", 15}, LeadingCase{"&O19", 1}, LeadingCase{"&H", 0},
                      LeadingCase{"1E-400", 0}, LeadingCase{"0.000", 0},
                      LeadingCase{"1.7976931348623157E+308", std::numeric_limits<double>::max()}));

// The limit holds however the size is written: by exponent, by 400 plain zeros, or in hexadecimal,
// where 300 F digits come to about 1e361. The last exponent does not even fit a 64-bit integer, so
// it must not wrap round to a small one.
TEST(LeadingNumberOverflow, FailsBeyondTheRangeOfADouble) {
    for (const std::string& text :
         std::vector<std::string>{"1e309", "-1e309", "1" + std::string(400, '0'),
                                  "&H" + std::string(300, 'F'), "1e99999999999999999999"}) {
        EXPECT_THROW(ParseLeadingNumber(text), ConversionError) << text;
    }
}

TEST(LeadingNumber, NeverGivesANegativeZero) {
    // Looks at the sign bit because -0.0 == 0.0 is true and a plain comparison would not notice
    // the sign.
    EXPECT_FALSE(std::signbit(ParseLeadingNumber("-0")));
    EXPECT_FALSE(std::signbit(ParseLeadingNumber("-")));
}

struct WholeCase {
    const char* text;
    double expected;
};

class WholeNumber : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumber, AcceptsACompleteNumber) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(ParseWholeNumber(c.text), c.expected) << "text: \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeNumber,
                         ::testing::Values(WholeCase{"12", 12}, WholeCase{"  12  ", 12},
                                           WholeCase{"-2.5", -2.5}, WholeCase{"+3", 3},
                                           WholeCase{".5", 0.5}, WholeCase{"5.", 5},
                                           WholeCase{"1.5E+3", 1500}, WholeCase{"1e-2", 0.01},
                                           WholeCase{"1E-05", 1e-5}, WholeCase{"0", 0}));

// Several of these give a number in the leading parse, such as 12 for "12 min" and 31 for "&H1F".
// Here blanks may stand only around the number, not inside it or after its sign, and a number
// beyond the range throws the same ConversionError.
TEST(WholeNumber, RefusesAnythingButOneNumber) {
    for (const char* text : {"", " ", "12 min", "1,000", "1 000", "1,5", "&H1F", "-", "+", ".",
                             "1e", "1e+", "1.2.3", "12\r", "1\t2", "abc", "1e309", "- 5"}) {
        EXPECT_THROW(ParseWholeNumber(text), ConversionError) << "text: \"" << text << "\"";
    }
}

struct TextCase {
    double value;
    const char* expected;
};

class NumberText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberText, FifteenDigitsShortestForm) {
    const auto& c = GetParam();
    EXPECT_EQ(NumberToText(c.value), c.expected);
}

// The form is chosen after rounding to fifteen digits: 999999999999999.9 rounds up to 1E+15, while
// 123456789012345 has exactly fifteen digits and stays plain. At the small end 0.0001 is plain and
// 1e-5 is not. The exponent has a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    ::testing::Values(
        TextCase{0, "0"}, TextCase{-0.0, "0"}, TextCase{50, "50"}, TextCase{40.5, "40.5"},
        TextCase{0.0625, "0.0625"}, TextCase{40.0 / 3, "13.3333333333333"},
        TextCase{4000.0 / 130, "30.7692307692308"},
        TextCase{7 / (2 + 10.0 / 60), "3.23076923076923"}, TextCase{-2.5, "-2.5"},
        TextCase{1e-5, "1E-05"}, TextCase{0.0001, "0.0001"}, TextCase{1.5e16, "1.5E+16"},
        TextCase{1e15, "1E+15"}, TextCase{123456789012345, "123456789012345"},
        TextCase{1234567890123456, "1.23456789012346E+15"}, TextCase{1.23e-100, "1.23E-100"},
        TextCase{2.5e300, "2.5E+300"}, TextCase{0.1 + 0.2, "0.3"},
        TextCase{99.99999999999999, "100"}, TextCase{999999999999999.9, "1E+15"},
        TextCase{1053, "1053"}, TextCase{0.25, "0.25"}, TextCase{13, "13"}));

// Text written by NumberToText reads back through both parses to a number
// that is written as the same text, and lies within the rounding of the
// original: across the whole range, subnormals and the largest doubles too.
void expectRoundTrip(double value) {
    const std::string text = NumberToText(value);
    // Declared before the assertions because the macros run each assignment inside a block of
    // their own.
    double whole = 0;
    double leading = 0;
    ASSERT_NO_THROW(whole = ParseWholeNumber(text)) << text << " from " << value;
    ASSERT_NO_THROW(leading = ParseLeadingNumber(text)) << text << " from " << value;
    EXPECT_EQ(whole, leading) << text;
    // Compares texts, not values: digits past the fifteenth are lost on the first writing, but a
    // second writing must change nothing more.
    EXPECT_EQ(NumberToText(whole), text) << "from " << value;
    // Rounding to fifteen digits moves a value by at most 5 parts in 1e15, so 1e-14 leaves room.
    // Subnormals are left out because the bound itself would lose its precision: for 1e-310 it
    // would round to 0.
    if (std::fabs(value) >= std::numeric_limits<double>::min()) {
        EXPECT_LE(std::fabs(whole - value), std::fabs(value) * 1e-14) << text;
    }
}

TEST(NumberTextRoundTrip, EdgesOfTheRange) {
    constexpr double kMax = std::numeric_limits<double>::max();
    // Rounded to nearest, the last digits would be 32, and 1.79769313486232E+308 is more than a
    // double can hold. The text therefore ends in 31, so that it can be read back.
    EXPECT_EQ(NumberToText(kMax), "1.79769313486231E+308");
    EXPECT_EQ(NumberToText(-kMax), "-1.79769313486231E+308");
    // Besides both ends of the range, the list has values just under 1e15 and 0.0001, where
    // rounding can carry into the next power of ten and so change between plain and exponent form.
    const std::vector<double> values = {
        kMax,
        std::nextafter(kMax, 0.0),
        1.797693134862315e308, // the first value whose rounding would overflow
        std::nextafter(1.797693134862315e308, 0.0),
        1.79769313486231e308,
        1e308,
        std::numeric_limits<double>::min(),
        std::nextafter(std::numeric_limits<double>::min(), 0.0),
        std::numeric_limits<double>::denorm_min(),
        2 * std::numeric_limits<double>::denorm_min(),
        4.9406564584124654e-324 * 3,
        1e-310,
        2.2250738585072011e-308,
        0.1,
        1e15 - 0.5,
        999999999999999.4,
        0.000099999999999999995,
        9.999999999999995e-5,
        5e-324,
    };
    for (const double value : values) {
        SCOPED_TRACE(value);
        expectRoundTrip(value);
        expectRoundTrip(-value);
    }
}

TEST(NumberTextRoundTrip, RandomDoublesOfEveryExponent) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread the values evenly over the 2048 exponent patterns, about 98 for each.
        // One pattern stands for infinity and NaN, which NumberToText refuses, so those are
        // skipped.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value))
            continue;
        expectRoundTrip(value);
        // A failed ASSERT in expectRoundTrip returns only from that helper, so the loop has to
        // look for it and stop.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Every power of ten and its neighbours, where the exponent form begins and ends.
    for (int exponent = -323; exponent <= 308; ++exponent) {
        // 1e-323 is the smallest power of ten that does not round to zero, and 1e308 is the
        // largest below the maximum. Their neighbours are still nonzero and finite.
        const double power = std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr);
        for (const double value : {power, std::nextafter(power, 0.0), std::nextafter(power, kHuge)})
            expectRoundTrip(value);
    }
}

TEST(NumberText, RefusesInfinityAndNaN) {
    EXPECT_THROW(NumberToText(std::numeric_limits<double>::infinity()), ConversionError);
    EXPECT_THROW(NumberToText(std::numeric_limits<double>::quiet_NaN()), ConversionError);
}

// A global locale whose decimal point is a comma must change nothing.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit, which means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(Conversions, IgnoreTheGlobalLocale) {
    // The new locale owns the facet and deletes it with the last locale that uses it, so there is
    // no delete here.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_DOUBLE_EQ(ParseLeadingNumber("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(ParseWholeNumber("1.5"), 1.5);
    // 1500.5 as this locale would write it, which must still be refused.
    EXPECT_THROW(ParseWholeNumber("1.500,5"), ConversionError);
    EXPECT_EQ(NumberToText(40.5), "40.5");
    // The global locale outlives the test, so it is restored for the tests after it. The checks
    // above are EXPECTs, which do not return when they fail.
    std::locale::global(previous);
}

} // namespace

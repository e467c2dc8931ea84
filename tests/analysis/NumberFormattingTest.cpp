// FormatNumber: the report's numbers by its four digit patterns. The table, then references
// that share no code with it: the C library's snprintf and strtod.

#include "analysis/run/Report.h"
#include "tests/analysis/Reference.h"
#include "tests/analysis/RowName.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace selvane {
namespace {

using test::BitCast;

// The largest finite double, used as an end of the range and as the direction of nextafter toward
// larger values.
constexpr double kMax = std::numeric_limits<double>::max();

// One row of the table: a value, one of the four patterns, and the whole text FormatNumber must
// return for it; name labels the row.
struct FormatCase {
    const char* name;
    double value;
    const char* pattern;
    std::string expected;

    // Lets gtest show a failing row by its name rather than by the bytes of the struct.
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, PrintsByPattern)
{
    // The whole string is compared, so the sign, every digit and the decimal places must all
    // match.
    EXPECT_EQ(FormatNumber(GetParam().value, GetParam().pattern), GetParam().expected);
}

// The rows below show how the patterns behave. A leading "+" gives a plus sign to anything that
// rounds to zero, so -0.00001 prints "+0.0". The places after the point run from those required up
// to those allowed: with kDelta, 1.2 prints "1.20" and 1.23456 prints "1.2346". The integer part
// is not capped by the count of '#', as 1e300 shows. Halves round to even, so 0.125 prints "0.12"
// under kBayes, while 2.675 prints "2.67" because its double lies below 2.675.
constexpr const char* kBic = "+########0.0###";
constexpr const char* kDelta = "#######0.00##";
constexpr const char* kPosterior = "0.00##";
constexpr const char* kBayes = "#####0.0#";

// RowName names each generated test after the row's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumberTest,
    testing::Values(FormatCase{"bic_positive_gets_plus", 67.82, kBic, "+67.82"},
                    FormatCase{"bic_negative_gets_minus", -12.5, kBic, "-12.5"},
                    FormatCase{"bic_zero_gets_plus", 0.0, kBic, "+0.0"},
                    FormatCase{"bic_negative_zero_gets_plus", -0.0, kBic, "+0.0"},
                    FormatCase{"bic_negative_rounding_to_zero_gets_plus", -0.00001, kBic, "+0.0"},
                    FormatCase{"bic_four_decimals", 1234567.1234, kBic, "+1234567.1234"},
                    // The exact value of the double nearest to 1e300, all 301 digits.
                    FormatCase{
                        "bic_huge_prints_every_digit", 1e300, kBic,
                        "+1000000000000000052504760255204420248704468581108159154915854115511802457"
                        "98890819578637137508044786404370444383288387817694252323536043057564479218"
                        "47867069828483872009265758037378302337947880900593689532349707999450811190"
                        "38967640880074652742780142494579258788820056842838115669472196386865459400"
                        "540160.0"},
                    FormatCase{"delta_zero", 0.0, kDelta, "0.00"},
                    FormatCase{"delta_of_a_difference", 74.15 - 67.82, kDelta, "6.33"},
                    FormatCase{"delta_rounds_to_four_places", 1.23456, kDelta, "1.2346"},
                    FormatCase{"delta_keeps_its_zero_places", 1.2, kDelta, "1.20"},
                    FormatCase{"posterior_carry_into_the_integer", 0.99995, kPosterior, "1.00"},
                    FormatCase{"posterior_below_half_of_last_place", 0.00004, kPosterior, "0.00"},
                    FormatCase{"posterior_rounds_up_to_last_place", 0.00005, kPosterior, "0.0001"},
                    FormatCase{"posterior_negative_rounding_to_zero_has_no_minus", -0.00001,
                               kPosterior, "0.00"},
                    FormatCase{"bayes_below_the_half_in_binary", 2.675, kBayes, "2.67"},
                    FormatCase{"bayes_one", 1.0, kBayes, "1.0"},
                    FormatCase{"bayes_two_places", 23.6936, kBayes, "23.69"},
                    FormatCase{"bayes_exact_half_rounds_to_even", 0.125, kBayes, "0.12"},
                    FormatCase{"bayes_negative", -3.5, kBayes, "-3.5"},
                    FormatCase{"infinity_keeps_the_sign_rules",
                               std::numeric_limits<double>::infinity(), kBic, "+inf"}),
    test::RowName());

// Random finite doubles, mostly near the values a report prints, with the points where
// a pattern's rounding changes and the ends of the range.
std::vector<double> ValuesToPrint()
{
    // Fixed values: both zeros, the smallest subnormal and normal, both ends of the range, and
    // values sitting at or near a pattern's rounding point.
    std::vector<double> values = {0.0,     -0.0,  std::numeric_limits<double>::denorm_min(),
                                  DBL_MIN, kMax,  -kMax,
                                  0.99995, 2.675, 99999.995,
                                  0.00005, 0.125, 1e15,
                                  1e300,   67.82, 74.15 - 67.82};
    // A fixed seed, so that a failure repeats with the same values on every run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Places 0 to 4 give steps of 1 down to 0.0001, the finest place any pattern prints.
    std::uniform_int_distribution<int> places(0, 4);
    for (int i = 0; i < 20000; ++i) {
        // Printed halfway points k.5 × 10^-places and their neighbours.
        const double step = std::pow(10.0, -places(random));
        // For example, floor gives 12 and the step is 0.01, so half is 12.5 × 0.01, about 0.125.
        // The product need not be exact in binary, so the two neighbours pushed next cover either
        // side of the true half.
        const double half = (std::floor(unit(random) * 200000.0) + 0.5) * step;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        // One step above the half, negated, so that negative values meet the same rounding points.
        values.push_back(-std::nextafter(half, kMax));
        // A fraction scaled by 2^k with k from -40 to 39, spreading values over many magnitudes.
        values.push_back(std::ldexp(unit(random), static_cast<int>(random() % 80) - 40));
        // Random bits read as a double reach the whole range. Infinities and NaNs are dropped,
        // because only finite values are wanted here.
        const double bits = BitCast<double>(random());
        if (std::isfinite(bits)) {
            values.push_back(bits);
        }
    }
    return values;
}

// Every pattern is checked against the reference on every value. ASSERT stops at the first
// mismatch, and the value is printed in hexfloat so its exact bits can be reproduced.
TEST(FormatNumberTest, RoundsTheExactBinaryValueLikeSnprintf)
{
    const std::vector<double> values = ValuesToPrint();
    for (const auto& shape : test::kPatterns) {
        for (const double value : values) {
            ASSERT_EQ(FormatNumber(value, shape.pattern), test::ReferenceFormat(value, shape))
                << std::hexfloat << value << " with " << shape.pattern;
        }
    }
}

// Sorts the values, reads each printed text back to a double, and requires the results never to
// decrease. Rounding may make neighbours print equal, but never out of order.
TEST(FormatNumberTest, LargerValueNeverPrintsSmaller)
{
    std::vector<double> values = ValuesToPrint();
    std::sort(values.begin(), values.end());
    for (const auto& shape : test::kPatterns) {
        // Starts below every finite value, so the first comparison always passes.
        double previous = -std::numeric_limits<double>::infinity();
        for (const double value : values) {
            const double printed = test::ReferenceDecimal(FormatNumber(value, shape.pattern));
            ASSERT_GE(printed, previous) << std::hexfloat << value << " with " << shape.pattern;
            previous = printed;
        }
    }
}

} // namespace
} // namespace selvane

// LeadingNumber and LeadingNumberLength: what a number field reads as, and where its number
// ends, which the command line's --strict checks. The table, then references that share no
// code with them: exact decimal expansions of doubles and the C library's strtod.

#include "analysis/run/ModelFile.h"
#include "tests/analysis/Reference.h"
#include "tests/analysis/RowName.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace selvane {
namespace {

using test::BitCast;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr std::size_t kWhole = std::string::npos;

struct NumberCase {
    const char* name;
    std::string text;
    double expected;
    std::size_t length; // of the number read; kWhole: the whole text

    friend void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }
};

class LeadingNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheLeadingDecimal)
{
    const std::string& text = GetParam().text;
    const double value = LeadingNumber(text);
    // Exact: the conversion must round correctly, not merely closely.
    EXPECT_EQ(value, GetParam().expected);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(LeadingNumberLength(text), std::min(GetParam().length, text.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    testing::Values(
        NumberCase{"decimal", "67.82", 67.82, kWhole},
        NumberCase{"trailing_text", "74.15xyz", 74.15, 5},
        NumberCase{"minus", "-12.5", -12.5, kWhole}, NumberCase{"plus", "+3", 3.0, kWhole},
        NumberCase{"integer", "05", 5.0, kWhole}, NumberCase{"letters", "abc", 0.0, 0},
        NumberCase{"empty", "", 0.0, 0}, NumberCase{"leading_blank_is_not_skipped", " 5", 0.0, 0},
        NumberCase{"leading_point_is_not_a_number", ".86", 0.0, 0},
        NumberCase{"sign_then_point", "-.5", 0.0, 0},
        NumberCase{"point_without_digits_stops", "5.", 5.0, 1},
        NumberCase{"point_then_blank_leaves_the_point_out", "12. ", 12.0, 2},
        NumberCase{"second_point_stops", "1.2.3", 1.2, 3},
        NumberCase{"exponent_is_not_read", "1.5E3", 1.5, 3}, NumberCase{"nan", "nan", 0.0, 0},
        NumberCase{"inf", "inf", 0.0, 0}, NumberCase{"infinity", "-infinity", 0.0, 0},
        NumberCase{"hex_float_reads_its_leading_zero", "0x1p3", 0.0, 1},
        NumberCase{"plus_alone", "+", 0.0, 0}, NumberCase{"minus_alone", "-", 0.0, 0},
        NumberCase{"many_digits_round_correctly", "123456789012345678901234567890.123",
                   123456789012345678901234567890.123, kWhole},
        NumberCase{"just_above_a_halfway_point", "9007199254740993.0000000000001",
                   9007199254740994.0, kWhole},
        NumberCase{"too_large_is_held_at_the_largest_double", std::string(400, '9'), kMax, kWhole},
        NumberCase{"too_large_negative_is_held_at_its_sign", "-" + std::string(400, '9'), -kMax,
                   kWhole},
        NumberCase{"too_small_is_zero", "0." + std::string(400, '0') + "1", 0.0, kWhole}),
    test::RowName());

// The exact decimal expansion of mantissa × 2^exponent, in fixed form.
std::string ExactDecimal(std::uint64_t mantissa, int exponent)
{
    // Little-endian limbs of nine decimal digits.
    constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint64_t> limbs;
    for (std::uint64_t rest = mantissa; rest > 0; rest /= kBase) {
        limbs.push_back(rest % kBase);
    }
    if (limbs.empty()) {
        limbs.push_back(0);
    }
    // m × 2^-k is m × 5^k / 10^k: multiply by 5 and place the point k digits left.
    const std::uint64_t factor = exponent >= 0 ? 2 : 5;
    for (int i = 0; i < std::abs(exponent); ++i) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t product = limb * factor + carry;
            limb = product % kBase;
            carry = product / kBase;
        }
        if (carry > 0) {
            limbs.push_back(carry);
        }
    }
    std::string digits = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        digits += std::string(9 - part.size(), '0') + part;
    }
    if (exponent >= 0) {
        return digits;
    }
    const auto places = static_cast<std::size_t>(-exponent);
    if (digits.size() <= places) {
        digits.insert(0, places + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - places, ".");
    return digits;
}

// The text one unit of its last digit below a decimal text with a point, followed by
// nines: just under the value, however many digits it has.
std::string JustBelow(std::string text)
{
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    std::size_t i = text.size();
    while (text[--i] == '0' || text[i] == '.') {
        if (text[i] == '0') {
            text[i] = '9';
        }
    }
    --text[i];
    return text + "999999999";
}

std::string JustAbove(const std::string& text)
{
    return text + (text.find('.') == std::string::npos ? ".0" : "") + "000000001";
}

struct Decimal {
    const char* name;
    std::string text;
    double expected;

    friend void PrintTo(const Decimal& row, std::ostream* out) { *out << row.name; }
};

class HardDecimalTest : public testing::TestWithParam<Decimal> {};

TEST_P(HardDecimalTest, IsCorrectlyRounded)
{
    EXPECT_EQ(LeadingNumber(GetParam().text), GetParam().expected);
    // The fuzz targets lean on this reference.
    EXPECT_EQ(test::ReferenceDecimal(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HardDecimalTest,
    testing::Values(
        Decimal{"exact_value_of_the_double_nearest_a_tenth",
                "0.1000000000000000055511151231257827021181583404541015625", 0.1},
        Decimal{"eight_hundred_nines_round_up_to_one", "0." + std::string(800, '9'), 1.0},
        Decimal{"three_hundred_digit_integer", "1" + std::string(300, '0') + ".5", 1e300},
        Decimal{"long_leading_zeros", std::string(500, '0') + "42.25", 42.25},
        Decimal{"halfway_above_two_to_the_53_ties_to_even", "9007199254740993", 9007199254740992.0},
        Decimal{"a_hair_above_that_halfway", "9007199254740993." + std::string(40, '0') + "1",
                9007199254740994.0},
        Decimal{"smallest_subnormal_in_fixed_form",
                "0." + std::string(323, '0') + "49406564584124654",
                std::numeric_limits<double>::denorm_min()},
        Decimal{"negative_smallest_subnormal", "-0." + std::string(323, '0') + "5",
                -std::numeric_limits<double>::denorm_min()},
        Decimal{"below_half_the_smallest_subnormal_is_zero", "0." + std::string(323, '0') + "247",
                0.0},
        Decimal{"smallest_normal", ExactDecimal(1, -1022), DBL_MIN},
        Decimal{"largest_double_written_out", ExactDecimal((1ULL << 53) - 1, 971), kMax},
        Decimal{"largest_double_and_less_than_half_a_step",
                JustBelow(ExactDecimal((1ULL << 54) - 1, 970)), kMax},
        Decimal{"overflow_by_a_half_step_is_held", ExactDecimal((1ULL << 54) - 1, 970), kMax},
        Decimal{"overflow_of_310_digits_is_held", "1" + std::string(309, '0'), kMax},
        Decimal{"negative_overflow_of_400_digits_is_held", "-" + std::string(400, '9') + ".5",
                -kMax}),
    test::RowName{});

// For doubles across the whole range: the exact midpoint between a double and the next
// rounds to the even one, and a hair on either side of it rounds to that side.
TEST(LeadingNumberTest, RoundsPointsNextToHalfwayCorrectly)
{
    std::mt19937_64 random(20240517);
    std::vector<double> values = {0.0,           std::numeric_limits<double>::denorm_min(),
                                  DBL_MIN,       1.0,
                                  0.1,           67.82,
                                  99999999999.0, std::nextafter(kMax, 0.0)};
    for (int i = 0; i < 120; ++i) {
        double value = 0.0;
        do {
            value = std::fabs(BitCast<double>(random()));
        } while (!std::isfinite(value));
        values.push_back(value);
    }
    for (const double value : values) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << value);
        const double next = std::nextafter(value, kMax * 2);
        const auto bits = BitCast<std::uint64_t>(value);
        const int biased = static_cast<int>(bits >> 52);
        const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
        // value = mantissa × 2^exponent, and the midpoint is (2 × mantissa + 1) × 2^(exponent - 1).
        const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (1ULL << 52);
        const int exponent = (biased == 0 ? 1 : biased) - 1075;
        const std::string midpoint = ExactDecimal(2 * mantissa + 1, exponent - 1);
        const double even = mantissa % 2 == 0 ? value : next;

        EXPECT_EQ(LeadingNumber(ExactDecimal(mantissa, exponent)), value);
        EXPECT_EQ(LeadingNumber(midpoint), std::min(even, kMax));
        EXPECT_EQ(LeadingNumber(JustBelow(midpoint)), value);
        EXPECT_EQ(LeadingNumber(JustAbove(midpoint)), std::min(next, kMax));
        EXPECT_EQ(LeadingNumber("-" + JustAbove(midpoint)), -std::min(next, kMax));
    }
}

} // namespace
} // namespace selvane

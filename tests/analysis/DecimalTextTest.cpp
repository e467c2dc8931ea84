/*
 * Checks DecimalValue and ShortestDecimal. DecimalValue accepts only a whole decimal literal: a
 * sign, digits with an optional point, and an optional exponent. It reads an underflow as 0, and
 * rejects an overflow, empty text, words, spaces, hex and trailing characters. ShortestDecimal
 * must print text that reads back to the same double. In the expected cases 100000 becomes
 * "1e+05", because five characters beat six, while 10000 stays fixed at five characters either
 * way.
 */
#include "analysis/text/DecimalText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace selvane {
namespace {

TEST(DecimalValueTest, ReadsWholeDecimalNumbersAndNothingElse)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"170.43", 170.43},
        {"-1.5e3", -1500.0},
        {"+2E-2", 0.02},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e-400", 0.0},
        {"0.000000000000000000000000000000000000001e-300", 0.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", std::nullopt},
        {"1e999", std::nullopt},
        {"1e999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"NA", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"+-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalValue(c.text), c.value);
    }
}

TEST(ShortestDecimalTest, PrintsTheShortestTextThatReadsBack)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {170.43, "170.43"},
        {1.0700000000000216, "1.0700000000000216"},
        {-2.5, "-2.5"},
        {1e+300, "1e+300"},
        {123456789012345680000.0, "123456789012345683968"},
        {1e+22, "1e+22"},
        {100000.0, "1e+05"},
        {123456.0, "123456"},
        {0.0001, "1e-04"},
        {0.00123, "0.00123"},
        {0.00001, "1e-05"},
        {5e-324, "5e-324"},
        {0.0, "0"},
        {-0.0, "-0"},
        {3.0, "3"},
        {-42.0, "-42"},
        {9999.0, "9999"},
        {10000.0, "10000"},
        {9999.5, "9999.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortestDecimal(c.value), c.text);
        // Each printed text must read back to exactly the value it came from.
        EXPECT_EQ(DecimalValue(ShortestDecimal(c.value)), c.value);
    }
}

} // namespace
} // namespace selvane

/*
 * Tests the UTF-8 helpers. RepairUtf8 replaces ill-formed bytes with U+FFFD, and CodePointCount
 * and FirstCodePoints measure and cut text by code point rather than by byte.
 */
#include "analysis/text/Utf8.h"

#include "tests/analysis/RowName.h"

#include <gtest/gtest.h>

namespace selvane {
namespace {

// The three-byte UTF-8 encoding of U+FFFD, the replacement character.
#define FFFD "\xEF\xBF\xBD"

struct RepairCase {
    const char* name;
    std::string bytes;
    std::string expected;

    friend void PrintTo(const RepairCase& row, std::ostream* out) { *out << row.name; }
};

class RepairUtf8Test : public testing::TestWithParam<RepairCase> {};

TEST_P(RepairUtf8Test, ReplacesEachIllFormedSubpart)
{
    EXPECT_EQ(RepairUtf8(GetParam().bytes), GetParam().expected);
}

// A truncated prefix that could still have been valid, such as E2 80, gives one replacement. Bytes
// that cannot form a valid sequence, such as overlong forms, surrogates and values past U+10FFFF,
// give one replacement for each byte. NUL is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairUtf8Test,
    testing::Values(
        RepairCase{"well_formed_text_is_unchanged", "A\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80",
                   "A\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80"},
        RepairCase{"lone_continuation_byte", "A\x80Z", "A" FFFD "Z"},
        RepairCase{"invalid_lead_byte", "\xFF\xC0", FFFD FFFD},
        RepairCase{"truncated_sequence_is_one_replacement", "A\xE2\x80Z", "A" FFFD "Z"},
        RepairCase{"truncated_at_the_end", "A\xF0\x9F\x98", "A" FFFD},
        RepairCase{"overlong_form", "\xE0\x80\xAF", FFFD FFFD FFFD},
        RepairCase{"surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
        RepairCase{"beyond_U_10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
        RepairCase{"nul_is_a_character", std::string("A\0B", 3), std::string("A\0B", 3)}),
    test::RowName());

TEST(Utf8Test, CountsAndCutsByCodePoint)
{
    const std::string text = "\xC3\x84"
                             "B\xF0\x9F\x98\x80"
                             "C"; // Ä B 😀 C
    EXPECT_EQ(CodePointCount(text), 4u);
    EXPECT_EQ(FirstCodePoints(text, 1), "\xC3\x84");
    EXPECT_EQ(FirstCodePoints(text, 3), "\xC3\x84"
                                        "B\xF0\x9F\x98\x80");
    // Asking for more code points than the text has returns it whole, and asking for 0 returns an
    // empty string.
    EXPECT_EQ(FirstCodePoints(text, 9), text);
    EXPECT_EQ(FirstCodePoints(text, 0), "");
}

} // namespace
} // namespace selvane

/*
 * Checks BicContradiction and AicContradiction, which recompute a criterion from log L, k and n.
 * They return a note only when the printed value differs by more than the rounding of the printed
 * digits can explain. Each BicCase carries the half-unit of its printed decimals, and an unknown
 * log L or n, or an n of 0, must produce no note.
 */
#include "analysis/reading/FitCheck.h"

#include "tests/analysis/RowName.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace selvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Half a unit in the third decimal: the largest rounding error of a value printed with three
// decimals.
constexpr double kThreeDecimals = 0.0005;

struct BicCase {
    std::string name;
    double bic;
    double logLik;
    double k;
    double n;
    // The half-unit of the printed decimals; 0.005 for two decimals widens the allowed gap
    // tenfold.
    double halfUnit;
    std::string notePart; // empty: no note

    // gtest prints a failing case by its name instead of dumping the struct's bytes.
    friend void PrintTo(const BicCase& row, std::ostream* out) { *out << row.name; }
};

class BicContradictionTest : public testing::TestWithParam<BicCase> {};

TEST_P(BicContradictionTest, NotesOnlyWhatThePrintedDigitsCannotExplain)
{
    const BicCase& c = GetParam();
    const std::optional<std::string> note = BicContradiction(c.bic, c.logLik, c.k, c.n, c.halfUnit);
    if (c.notePart.empty()) {
        EXPECT_FALSE(note.has_value()) << *note;
    } else {
        ASSERT_TRUE(note.has_value());
        EXPECT_NE(note->find(c.notePart), std::string::npos) << *note;
    }
}

// −2 × −3210.457 + 13 ln 812 = 6508.0075: Mplus prints 6508.008, its log L rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, BicContradictionTest,
    testing::Values(
        BicCase{"as_printed", 6508.008, -3210.457, 13, 812, kThreeDecimals, ""},
        // log L rounded by up to half a unit moves −2 log L by a whole one, and the BIC's own
        // rounding adds half: 1.5 units in all.
        BicCase{"rounding_of_both_at_its_limit", 6508.0089, -3210.457, 13, 812, kThreeDecimals, ""},
        BicCase{"just_past_the_rounding", 6508.0091, -3210.457, 13, 812, kThreeDecimals, "is not"},
        BicCase{"another_n", 6508.008, -3210.457, 13, 800, kThreeDecimals,
                "the BIC 6508.008 is not \xE2\x88\x92"
                "2 log L + k ln n = 6507.814"},
        BicCase{"another_k", 6508.008, -3210.457, 12, 812, kThreeDecimals, "k 12, n 812"},
        BicCase{"two_decimals_allow_more", 167.26, -78.43, 3, 32, 0.005, ""},
        BicCase{"a_negative_bic", -122.013, 66.54, 3, 40, kThreeDecimals, ""},
        BicCase{"unknown_log_likelihood", 6508.008, kNaN, 13, 812, kThreeDecimals, ""},
        BicCase{"unknown_n", 6508.008, -3210.457, 13, kNaN, kThreeDecimals, ""},
        BicCase{"no_observations", 6508.008, -3210.457, 13, 0, kThreeDecimals, ""}),
    test::RowName{});

TEST(AicContradiction, NotesAnAicThatItsPartsContradict)
{
    // −2 × −3210.457 + 2 × 13 = 6446.914 exactly, so there is no note. 6446.924 is 0.01 off,
    // beyond the 0.0015 that rounding can explain.
    EXPECT_FALSE(AicContradiction(6446.914, -3210.457, 13, kThreeDecimals));
    const auto note = AicContradiction(6446.924, -3210.457, 13, kThreeDecimals);
    ASSERT_TRUE(note.has_value());
    EXPECT_NE(note->find("the AIC 6446.924 is not"), std::string::npos) << *note;
}

} // namespace
} // namespace selvane

/*
 * Tests CompareModels, which turns name-and-BIC records into each model's delta from the lowest
 * BIC, a posterior weight and a Bayes factor, with best as a 1-based index and found false when no
 * BIC is usable. The worked numbers pin the posterior as exp(-delta/2) over the sum of those
 * weights and the Bayes factor as exp(delta/2). Further tests cover ties, the warning for a best
 * BIC near zero, underflow, extremes of the double range, and the helpers RankModels,
 * Log10BayesFactor and EvidenceGrade that read the result.
 */
#include "analysis/run/Statistics.h"

#include "tests/analysis/RowName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace selvane {
namespace {

TEST(CompareModelsTest, WorkedExample)
{
    // NCM has the lowest BIC, so best is 1 and deltas are taken from 67.82; DUM's delta of 6.33
    // gives a Bayes factor of exp(3.165), about 23.69, and CXM's 4.21 gives exp(2.105), about
    // 8.21.
    const AnalysisResult result = CompareModels({{"NCM", 67.82}, {"DUM", 74.15}, {"CXM", 72.03}});
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.best, 1);
    EXPECT_FALSE(result.zeroWarning);
    EXPECT_EQ(result.deltaBic, (std::vector<double>{0.0, 74.15 - 67.82, 72.03 - 67.82}));
    const double sum = 1.0 + std::exp(-(74.15 - 67.82) / 2.0) + std::exp(-(72.03 - 67.82) / 2.0);
    EXPECT_DOUBLE_EQ(result.posterior[0], 1.0 / sum);
    EXPECT_DOUBLE_EQ(result.posterior[1], std::exp(-(74.15 - 67.82) / 2.0) / sum);
    EXPECT_DOUBLE_EQ(result.posterior[2], std::exp(-(72.03 - 67.82) / 2.0) / sum);
    EXPECT_EQ(result.bayesFactor[0], 1.0);
    EXPECT_NEAR(result.bayesFactor[1], 23.69, 0.005);
    EXPECT_NEAR(result.bayesFactor[2], 8.21, 0.005);
}

TEST(CompareModelsTest, FirstOfTiedModelsIsBest)
{
    // B and C tie at 5: best is 2, the first of them in input order, yet C too gets delta 0 and
    // Bayes factor 1.
    const AnalysisResult result = CompareModels({{"A", 9}, {"B", 5}, {"C", 5}});
    EXPECT_EQ(result.best, 2);
    EXPECT_EQ(result.deltaBic[2], 0.0);
    EXPECT_EQ(result.posterior[1], result.posterior[2]);
    EXPECT_EQ(result.bayesFactor[2], 1.0);
}

TEST(CompareModelsTest, EqualBicsShareThePosterior)
{
    // Four equal BICs give four weights of exactly 1, so each posterior is exactly 0.25.
    const AnalysisResult result = CompareModels({{"A", 3}, {"B", 3}, {"C", 3}, {"D", 3}});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(result.posterior[i], 0.25);
        EXPECT_EQ(result.bayesFactor[i], 1.0);
    }
}

TEST(CompareModelsTest, SingleModelIsBest)
{
    // A lone model has delta 0 and weight 1, so its posterior is 1.
    const AnalysisResult result = CompareModels({{"A", 42}});
    EXPECT_EQ(result.best, 1);
    EXPECT_EQ(result.posterior[0], 1.0);
    EXPECT_EQ(result.bayesFactor[0], 1.0);
}

TEST(CompareModelsTest, NoBicBelowTheCeilingFindsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A BIC counts only below 99999999999: that value, 1e12 and NaN all fail, so nothing is found
    // and best is 0, while 99999999998 is found.
    const AnalysisResult result = CompareModels({{"A", 99999999999.0}, {"B", 1e12}, {"C", nan}});
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.best, 0);
    EXPECT_TRUE(CompareModels({{"A", 99999999998.0}, {"B", 1e12}}).found);
}

struct ZeroCase {
    const char* name;
    double bestBic;
    bool warns;

    friend void PrintTo(const ZeroCase& row, std::ostream* out) { *out << row.name; }
};

class ZeroWarningTest : public testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroWarningTest, WarnsBelowTheThresholdAndStillComputes)
{
    // B is lower by 4, so it is best and A's Bayes factor is exp(4/2); the result is computed
    // whether or not the warning is raised.
    const AnalysisResult result =
        CompareModels({{"A", GetParam().bestBic + 4}, {"B", GetParam().bestBic}});
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.zeroWarning, GetParam().warns);
    EXPECT_EQ(result.best, 2);
    EXPECT_NEAR(result.bayesFactor[0], std::exp(2.0), 1e-9);
}

// The threshold is 0.0001: a best BIC equal to it does not warn, while anything below, including 0
// and negatives, does.
INSTANTIATE_TEST_SUITE_P(Cases, ZeroWarningTest,
                         testing::Values(ZeroCase{"exactly_the_threshold", 0.0001, false},
                                         ZeroCase{"just_below_the_threshold", 0.00009, true},
                                         ZeroCase{"zero", 0.0, true},
                                         ZeroCase{"negative", -3.0, true}),
                         test::RowName());

TEST(CompareModelsTest, UnderflowGivesZeroPosteriorAndInfiniteBayesFactor)
{
    // 1440 leaves a subnormal weight whose inverse overflows; 2000 underflows to 0.
    const AnalysisResult result = CompareModels({{"A", 10}, {"B", 1450}, {"C", 2010}});
    // A's posterior stays exactly 1 because the other weights are far below the rounding step of a
    // double near 1.
    EXPECT_EQ(result.posterior[0], 1.0);
    EXPECT_GT(result.posterior[1], 0.0);
    EXPECT_TRUE(std::isinf(result.bayesFactor[1]));
    EXPECT_EQ(result.posterior[2], 0.0);
    EXPECT_TRUE(std::isinf(result.bayesFactor[2]));
}

TEST(CompareModelsTest, BicsAtOppositeEndsOfTheRangeKeepDeltaFinite)
{
    const double max = std::numeric_limits<double>::max();
    // The true gap, 1.5 times max, is beyond a double, yet the delta is expected to be max itself
    // rather than infinity; A's weight then rounds to 0.
    const AnalysisResult result = CompareModels({{"A", max / 2}, {"B", -max}});
    EXPECT_EQ(result.best, 2);
    EXPECT_EQ(result.deltaBic[0], max);
    EXPECT_EQ(result.posterior[0], 0.0);
    EXPECT_EQ(result.posterior[1], 1.0);
    EXPECT_TRUE(std::isinf(result.bayesFactor[0]));
}

TEST(RankModelsTest, RanksByBicWithTiesInFileOrder)
{
    // t1 and t2 tie at 10, so t1 (index 1) ranks before t2 (index 3) by file order; order lists
    // indices best first, and rank gives each index its place, so c at index 0 is 4th.
    const std::vector<ModelRecord> records = {{"c", 30}, {"t1", 10}, {"a", 20}, {"t2", 10}};
    const AnalysisResult result = CompareModels(records);
    const Ranking ranking = RankModels(records, result);
    EXPECT_EQ(ranking.order, (std::vector<std::size_t>{1, 3, 2, 0}));
    EXPECT_EQ(ranking.rank, (std::vector<int>{4, 1, 3, 2}));
    // Summed in rank order: each model adds its posterior to those ranked before it.
    EXPECT_EQ(ranking.cumulativePosterior[1], result.posterior[1]);
    EXPECT_EQ(ranking.cumulativePosterior[3], result.posterior[1] + result.posterior[3]);
    EXPECT_LT(ranking.cumulativePosterior[3], ranking.cumulativePosterior[2]);
    EXPECT_NEAR(ranking.cumulativePosterior[0], 1.0, 1e-12);
}

TEST(Log10BayesFactorTest, StaysFiniteWhereTheBayesFactorOverflows)
{
    // A delta of 4999.5 overflows exp(delta/2), but the log10 of the factor, delta/(2 ln 10),
    // about 1085.6, stays finite.
    const AnalysisResult result = CompareModels({{"best", 0.5}, {"far", 5000}});
    ASSERT_TRUE(std::isinf(result.bayesFactor[1]));
    EXPECT_DOUBLE_EQ(Log10BayesFactor(result.deltaBic[1]), 4999.5 / (2.0 * std::log(10.0)));
    EXPECT_EQ(Log10BayesFactor(0.0), 0.0);
    // Where both are finite they agree.
    EXPECT_NEAR(Log10BayesFactor(6.0), std::log10(std::exp(3.0)), 1e-12);
}

TEST(EvidenceGradeTest, BoundariesBelongToTheWeakerGrade)
{
    // Each edge is tested on both sides with nextafter: exactly 2 and exactly 10 fall in the
    // weaker grade, the next double above in the stronger; 6 and 6.5 show positive ends between
    // them.
    const struct {
        double deltaBic;
        std::string_view grade;
    } cases[] = {
        {0.0, "weak"},
        {2.0, "weak"},
        {std::nextafter(2.0, 3.0), "positive"},
        {6.0, "positive"},
        {6.5, "strong"},
        {10.0, "strong"},
        {std::nextafter(10.0, 11.0), "very strong"},
        {std::numeric_limits<double>::infinity(), "very strong"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EvidenceGrade(c.deltaBic), c.grade) << c.deltaBic;
    }
}

} // namespace
} // namespace selvane

// The ranks, the cumulative posteriors, the confidence set, the reference and the ties at
// the edges where a slip would hide: a level reached exactly, sums that round past 1, ties
// among the smallest BICs and ties that unequal priors pull apart.
#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace selvane {
namespace {

EvidenceTable Table(const std::vector<double>& bics, const std::vector<double>& priors = {},
                    double level = 0.95)
{
    ModelTable models;
    for (std::size_t i = 0; i < bics.size(); ++i) {
        models.models.push_back({"m" + std::to_string(i + 1), bics[i], i + 1});
    }
    models.priors = priors;
    auto computed = EvidenceTable::Compute(std::move(models), {EvidenceScale::Raftery1995, level});
    EXPECT_TRUE(std::holds_alternative<EvidenceTable>(computed));
    return std::get<EvidenceTable>(std::move(computed));
}

TEST(EvidenceRanksTest, TheConfidenceSetStopsAtTheModelThatReachesTheLevel)
{
    const struct {
        const char* meaning;
        std::vector<double> bics;
        double level;
        std::size_t size;
    } cases[] = {
        {"two tied models and a level of one half, reached exactly", {7, 7}, 0.5, 1},
        {"four tied models and a level of one quarter", {1, 1, 1, 1}, 0.25, 1},
        {"four tied models and a level of three quarters", {1, 1, 1, 1}, 0.75, 3},
        {"a level just above the first posterior", {7, 7}, 0.5000001, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const EvidenceTable table = Table(c.bics, {}, c.level);
        EXPECT_EQ(table.ConfidenceSetSize(), c.size);
    }
}

TEST(EvidenceRanksTest, CumulativePosteriorsNeverPassOne)
{
    // Added up in rank order, these posteriors round to 1.0000000000000002 at rank 3.
    const EvidenceTable table = Table({0.81, 3.31, 0.63, 500});
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LE(table.ByRank(k).cumulativePosterior, 1.0);
    }
    EXPECT_EQ(table.ByRank(table.Size()).cumulativePosterior, 1.0);
    EXPECT_EQ(EvidenceText(table, TableFormat::Csv).find("1.0000000000000002"), std::string::npos);
}

TEST(EvidenceRanksTest, TheReferenceIsTheFirstOfTiedSmallestBics)
{
    const EvidenceTable table = Table({5, 3, 4, 3});
    EXPECT_TRUE(table.ByPosition(1).reference);
    EXPECT_FALSE(table.ByPosition(3).reference);
    EXPECT_EQ(table.ByPosition(1).evidence, kReferenceLabel);
    EXPECT_NE(table.ByPosition(3).evidence, kReferenceLabel);
}

TEST(EvidenceRanksTest, TiesAreFoundWhereUnequalPriorsPullThemApart)
{
    // m1 and m3 share a BIC, but the priors rank m2 between them.
    const EvidenceTable table = Table({10, 11, 10}, {4, 2, 1});
    ASSERT_EQ(table.ByRank(2).model, 1u);
    EXPECT_EQ(table.TiedModels(), 2u);
    EXPECT_TRUE(table.ByPosition(0).tied);
    EXPECT_FALSE(table.ByPosition(1).tied);
    EXPECT_TRUE(table.ByPosition(2).tied);
    EXPECT_EQ(Readable(table, table.ByRank(1)).rank, "1=");
    EXPECT_EQ(Readable(table, table.ByRank(3)).rank, "3=");
    EXPECT_NE(EvidenceText(table, TableFormat::Text).find("= marks 2 models tied"),
              std::string::npos);
}

TEST(EvidenceRanksTest, PriorsFarApartStayExactInLogSpace)
{
    // Divided by the largest first, the smallest weight would be a false 0.
    const EvidenceTable table = Table({0, 1380, 5, 1382}, {1e-300, 1e300, 1, 1e300});
    const EvidenceRow a = table.ByPosition(0);
    EXPECT_NEAR(a.log10Prior, -300 - std::log10(2e300), 1e-9);
    EXPECT_TRUE(std::isfinite(a.log10Posterior));
    EXPECT_EQ(Readable(table, a).prior, "5.0e-601");
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        EXPECT_TRUE(std::isfinite(table.ByRank(k).log10Posterior)) << k;
    }
}

TEST(EvidenceRanksTest, TheTableKeepsWhatItWasComputedFrom)
{
    ModelTable models;
    models.models = {{"a", 10, 1}, {"b", 12, 2}};
    models.priors = {1, 3};
    auto computed = EvidenceTable::Compute(models, {});
    ASSERT_TRUE(std::holds_alternative<EvidenceTable>(computed));
    const EvidenceTable& table = std::get<EvidenceTable>(computed);
    const double posterior = table.ByPosition(0).posterior;
    models.priors = {100, 1};
    models.models[0].bic = 1000;
    EXPECT_EQ(table.ByPosition(0).posterior, posterior);
    EXPECT_EQ(table.Model(0).bic, 10);
}

} // namespace
} // namespace selvane

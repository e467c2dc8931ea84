/*
 * Tests ResolvePriors, which combines priors taken from a column of the data with priors named on
 * the command line, and returns either weights or the message for the first problem. A table of
 * cases is run in turn. Each case gives model names, weights from the data and named priors, then
 * expects either an exact message or weights that normalise to the listed priors; empty weights
 * stand for equal priors. WeightsAreEqual is checked separately, on the empty list, equal lists
 * and an unequal list.
 */
#include "analysis/evidence/Priors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace selvane {
namespace {

// Names are kept in order. The other two fields come from the index: the third row, for example,
// gets 102.0 and 3.
std::vector<ModelRow> Rows(const std::vector<std::string>& names)
{
    std::vector<ModelRow> rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        rows.push_back({names[i], 100.0 + static_cast<double>(i), i + 1});
    }
    return rows;
}

// Weights scaled to add up to 1, as the evidence normalises them.
std::vector<double> Normalised(std::vector<double> weights)
{
    double sum = 0.0;
    for (const double weight : weights) {
        sum += weight;
    }
    for (double& weight : weights) {
        weight /= sum;
    }
    return weights;
}

TEST(PriorsTest, OneRuleForEveryWayOfGivingThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* meaning;
        std::vector<std::string> names;
        std::vector<double> fromData;
        std::vector<NamedPrior> named;
        std::vector<double> priors; // normalised; empty: equal priors
        std::string problem;        // empty: no problem
    } cases[] = {
        {"none given: equal priors", {"a", "b", "c"}, {}, {}, {}, ""},
        {"a column of the data: weights", {"a", "b", "c"}, {2, 1, 1}, {}, {0.5, 0.25, 0.25}, ""},
        {"every model named: weights", {"a", "b"}, {}, {{"a", 3}, {"b", 1}}, {0.75, 0.25}, ""},
        {"some named: probabilities, the rest shared equally",
         {"a", "b", "c"},
         {},
         {{"b", 0.5}},
         {0.25, 0.5, 0.25},
         ""},
        {"named over a column: the named replace the data's, the others keep theirs",
         {"a", "b", "c"},
         {2, 1, 1},
         {{"b", 0.5}},
         {2 / 3.5, 0.5 / 3.5, 1 / 3.5},
         ""},
        {"named adding up to 1 with others left",
         {"a", "b", "c"},
         {},
         {{"a", 0.6}, {"b", 0.4}},
         {},
         "the priors given with --prior add up to 1.000000, which leaves nothing for the 1 "
         "models not named: give priors below 1 in all, or one for every model."},
        {"a model named twice",
         {"a", "b", "c"},
         {},
         {{"a", 0.3}, {"a", 0.4}},
         {},
         "--prior names \"a\" twice: give each model one prior."},
        {"no model of that name",
         {"a", "b"},
         {},
         {{"z", 0.3}},
         {},
         "--prior names \"z\", but no model has that name."},
        {"a name two models have",
         {"a", "a", "b"},
         {},
         {{"a", 0.3}},
         {},
         "--prior names \"a\", which 2 models have: give the models different names."},
        {"a named prior of 0",
         {"a", "b"},
         {},
         {{"a", 0.0}},
         {},
         "the prior of \"a\" must be a positive number."},
        {"a named prior that is not a number",
         {"a", "b"},
         {},
         {{"b", nan}},
         {},
         "the prior of \"b\" must be a positive number."},
        {"a negative weight in the data",
         {"a", "b"},
         {1, -1},
         {},
         {},
         "the prior of \"b\" must be a positive number."},
        {"weights for some models only",
         {"a", "b", "c"},
         {1, 2},
         {},
         {},
         "priors are given for 2 of 3 models: give one for every model, or none."},
    };
    // SCOPED_TRACE adds the case's meaning to every failure inside the loop. For "named over a
    // column", b's data weight of 1 is replaced by 0.5, so the weights 2, 0.5 and 1 sum to 3.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const std::vector<ModelRow> models = Rows(c.names);
        // "--prior" is the option name that appears inside the expected messages.
        const auto resolved = ResolvePriors(models, c.fromData, c.named, "--prior");
        if (!c.problem.empty()) {
            // When a problem is expected, the message must match word for word, counts and quoted
            // names included.
            ASSERT_TRUE(std::holds_alternative<std::string>(resolved));
            EXPECT_EQ(std::get<std::string>(resolved), c.problem);
            continue;
        }
        // The streamed message is evaluated only when the assertion fails, and at that point
        // resolved holds a string.
        ASSERT_TRUE(std::holds_alternative<PriorWeights>(resolved))
            << std::get<std::string>(resolved);
        const PriorWeights& weights = std::get<PriorWeights>(resolved);
        // Equal priors come back as an empty PriorWeights rather than a list of equal values.
        if (c.priors.empty()) {
            EXPECT_TRUE(weights.empty());
            continue;
        }
        const std::vector<double> priors = Normalised(weights);
        ASSERT_EQ(priors.size(), c.priors.size());
        for (std::size_t i = 0; i < priors.size(); ++i) {
            // The tolerance allows only for the rounding of the divisions, such as 2 / 3.5.
            EXPECT_NEAR(priors[i], c.priors[i], 1e-15) << c.names[i];
        }
    }
}

// A list of identical weights counts as equal just as an empty one does, while a single differing
// weight makes the list unequal.
TEST(PriorsTest, EqualWeightsSayNoMoreThanNone)
{
    EXPECT_TRUE(WeightsAreEqual(std::vector<double>{}));
    EXPECT_TRUE(WeightsAreEqual(std::vector<double>{2, 2, 2}));
    EXPECT_FALSE(WeightsAreEqual(std::vector<double>{1, 1, 2}));
}

} // namespace
} // namespace selvane

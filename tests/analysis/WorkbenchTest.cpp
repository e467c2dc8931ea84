/*
 * Tests Workbench, which holds a loaded model table with its evidence settings and prior weights
 * and refuses a bad change with a message. Each case loads the same three-model table afresh and
 * may first make a setup change that must be taken. It then records the CSV export and makes the
 * change under test. A refusal must match word for word and leave the export as it was, and a
 * per-case check then inspects the state.
 */
#include "analysis/evidence/Workbench.h"

#include "analysis/reading/TableReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace selvane {
namespace {

// Three models A, B and C, with BIC values of 100, 101 and 104.
const std::string kModels = "model,BIC\nA,100\nB,101\nC,104\n";

Workbench Loaded(const std::string& data = kModels)
{
    Workbench bench;
    // Reads the data with ReadCarefully, loads it with empty options, and fails the calling test
    // if Load returns a problem.
    const std::optional<std::string> problem = bench.Load(ReadCarefully(data), {});
    // The text after << is built only when the expectation fails, so *problem is read only when a
    // problem exists.
    EXPECT_FALSE(problem) << *problem;
    return bench;
}

bool Says(const Workbench& bench, std::string_view words)
{
    // Searches the table export for the words anywhere in it.
    return bench.Export("table").find(words) != std::string::npos;
}

// Each change either gives the table that follows it, or is refused in words and leaves the
// table shown as it was.
TEST(WorkbenchTest, EachChangeTakesOrLeavesTheTableAsItWas)
{
    using Change = std::function<std::optional<std::string>(Workbench&)>;
    using Check = std::function<void(const Workbench&)>;
    const struct {
        const char* meaning;
        // Null when the case needs no setup.
        Change before; // made first, and expected to be taken
        Change change;
        std::string refusal; // empty: taken
        Check check;
    } cases[] = {
        {"a scale it does not know", nullptr, [](Workbench& b) { return b.SetScale("bic"); },
         "there is no evidence scale \"bic\".",
         [](const Workbench& b) {
             EXPECT_EQ(b.Evidence().Settings().scale, EvidenceScale::Raftery1995);
         }},
        {"a level of 1", nullptr, [](Workbench& b) { return b.SetLevel(1.0); },
         "the confidence level must lie between 0 and 1.",
         [](const Workbench& b) {
             EXPECT_EQ(b.Evidence().Settings().level, 0.95);
         }},
        {"a change of scale keeps the priors",
         [](Workbench& b) { return b.SetPriorWeight(0, "2"); },
         [](Workbench& b) { return b.SetScale("jeffreys"); }, "",
         [](const Workbench& b) {
             EXPECT_EQ(b.Evidence().Settings().scale, EvidenceScale::Jeffreys1961);
             EXPECT_EQ(b.PriorWeightText(0), "2");
             // Weights of 2, 1 and 1 sum to 4, so A's prior is 2 / 4 = 0.5.
             EXPECT_NEAR(b.Evidence().ByPosition(0).prior, 0.5, 1e-15);
         }},
        {"a change of level keeps the priors",
         [](Workbench& b) { return b.SetPriorWeight(1, "3"); },
         [](Workbench& b) { return b.SetLevel(0.9); }, "",
         [](const Workbench& b) {
             EXPECT_EQ(b.PriorWeightText(1), "3");
         }},
        {"weights set back to 1 are equal priors, and the table says so",
         [](Workbench& b) { return b.SetPriorWeight(0, "2"); },
         [](Workbench& b) { return b.SetPriorWeight(0, "1"); }, "",
         [](const Workbench& b) {
             EXPECT_FALSE(b.Evidence().PriorsGiven());
             EXPECT_TRUE(Says(b, "Prior probabilities equal"));
         }},
        {"a weight with a decimal comma", nullptr,
         [](Workbench& b) { return b.SetPriorWeight(1, " 0,5 "); }, "",
         [](const Workbench& b) {
             // The spaces are trimmed and the comma is read as a decimal point, so the weight is
             // stored as "0.5".
             EXPECT_EQ(b.PriorWeightText(1), "0.5");
             EXPECT_TRUE(Says(b, "Prior probabilities as given"));
         }},
        {"a weight that is no number", [](Workbench& b) { return b.SetPriorWeight(0, "4"); },
         [](Workbench& b) { return b.SetPriorWeight(0, "x"); },
         "The prior weight of \"A\" must be a number above 0, and \"x\" is not a number. The "
         "table still uses 4.",
         [](const Workbench& b) {
             EXPECT_EQ(b.PriorWeightText(0), "4");
         }},
        {"a weight of 0", nullptr, [](Workbench& b) { return b.SetPriorWeight(2, "0"); },
         "The prior weight of \"C\" must be above 0, and 0 is not: a model with no prior "
         "probability could never be chosen. The table still uses 1.",
         [](const Workbench& b) {
             EXPECT_FALSE(b.Evidence().PriorsGiven());
         }},
        {"a table of one model", nullptr,
         [](Workbench& b) {
             ModelTable one;
             one.models.push_back({"Z", 1.0, 1});
             return b.Load(std::move(one), {});
         },
         "a comparison needs at least 2 models.",
         [](const Workbench& b) {
             // The one-model table is refused, so the three loaded models remain.
             EXPECT_EQ(b.Models().size(), 3u);
         }},
        {"a new table keeps the scale and level chosen, and takes its own priors",
         [](Workbench& b) { return b.SetScale("kass-raftery"); },
         [](Workbench& b) { return b.Load(ReadCarefully("m,BIC,prior\nX,1,2\nY,2,1\n"), {}); }, "",
         [](const Workbench& b) {
             // The scale survives the new load, but the priors come from the new table's prior
             // column, where X has weight 2.
             EXPECT_EQ(b.Evidence().Settings().scale, EvidenceScale::KassRaftery1995);
             EXPECT_EQ(b.Models().front().name, "X");
             EXPECT_EQ(b.PriorWeightText(0), "2");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        Workbench bench = Loaded();
        if (c.before) {
            const std::optional<std::string> problem = c.before(bench);
            ASSERT_FALSE(problem) << *problem;
        }
        // Taken before the change, so that a refusal can be shown to leave the export unchanged.
        const std::string shown = bench.Export("csv");
        const std::optional<std::string> refusal = c.change(bench);
        // value_or("") makes a change that was taken compare equal to an empty refusal.
        EXPECT_EQ(refusal.value_or(""), c.refusal);
        if (refusal) {
            EXPECT_EQ(bench.Export("csv"), shown);
        }
        c.check(bench);
    }
}

TEST(WorkbenchTest, WithoutATableEveryChangeIsRefused)
{
    Workbench bench;
    EXPECT_FALSE(bench.HasTable());
    // A returned message means the change was refused.
    EXPECT_TRUE(bench.SetScale("jeffreys"));
    EXPECT_TRUE(bench.SetLevel(0.9));
    EXPECT_TRUE(bench.SetPriorWeight(0, "2"));
    bench.MakePriorsEqual();
    // With no table, the export is empty.
    EXPECT_EQ(bench.Export("csv"), "");
    EXPECT_FALSE(bench.HasTable());
}

} // namespace
} // namespace selvane

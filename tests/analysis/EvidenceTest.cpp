/*
 * Checks EvidenceTable::Compute and the formats built on it against hand-worked sets of models:
 * extreme and tied BICs, unequal priors, confidence-set levels, the cut-offs of each label scale,
 * and inputs that must be refused. Most tests build models m1, m2, ... with test::Models and
 * compute them through test::Table, which turns a refusal into a test failure.
 * RefusesWhatCannotBeCompared calls Compute directly, because there the refusal string is the
 * expected result. ExpectSound holds the properties every table must keep, so each extreme case is
 * also checked for finite logs, a cumulative column ending exactly at 1, and readable text free of
 * inf, nan and "0.0000 ".
 */
#include "analysis/evidence/Evidence.h"

#include "analysis/formats/EvidenceFormats.h"
#include "tests/analysis/EvidenceTables.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

namespace selvane {
namespace {

using test::Models;
using test::Table;

// Only the formats meant for people are listed here. CSV and JSON carry the raw doubles, where
// Inf, null and a posterior of 0 are expected, as ProgramsGetTheDoublesAndTheirDocumentedForms
// shows.
constexpr TableFormat kReadable[] = {TableFormat::Text, TableFormat::Markdown, TableFormat::Latex,
                                     TableFormat::Html, TableFormat::Svg};

// Properties that hold for every set of models, however extreme.
void ExpectSound(const EvidenceTable& table)
{
    // previous starts at 0, so the first cumulative posterior only has to be non-negative. After
    // the loop it holds the last rank's cumulative posterior.
    double sum = 0.0;
    double previous = 0.0;
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const EvidenceRow row = table.ByRank(k);
        EXPECT_TRUE(std::isfinite(row.log10Posterior));
        EXPECT_TRUE(std::isfinite(row.log10BayesFactor));
        // A posterior is at most 1, and the Bayes factor of the smallest-BIC reference over a
        // model is at least 1, so the two logs have opposite signs.
        EXPECT_LE(row.log10Posterior, 0.0);
        EXPECT_GE(row.log10BayesFactor, 0.0);
        EXPECT_GE(row.cumulativePosterior, previous);
        EXPECT_LE(row.cumulativePosterior, 1.0);
        previous = row.cumulativePosterior;
        sum += row.posterior;
    }
    // The last cumulative posterior must be exactly 1. This independent sum of rounded posteriors
    // may drift by a few units in the last place, hence the 1e-12 tolerance.
    EXPECT_EQ(previous, 1.0);
    EXPECT_NEAR(sum, 1.0, 1e-12);
    for (const TableFormat format : kReadable) {
        const std::string text = EvidenceText(table, format);
        // Any of these strings in a readable table means a non-finite value, or a posterior that
        // rounded to zero, reached the text.
        for (const char* bad : {"inf", "Inf", "nan", "NaN", "0.0000 "}) {
            EXPECT_EQ(text.find(bad), std::string::npos) << FormatKey(format) << ": " << bad;
        }
    }
}

TEST(EvidenceTest, ExtremesStayExactInLogSpace)
{
    // -max and +max are two valid BICs whose difference overflows a double. That case leaves its
    // Bayes factor and posterior strings empty, so only ExpectSound and the printed ΔBIC are
    // checked for it.
    const double largest = std::numeric_limits<double>::max();
    const struct {
        const char* meaning;
        std::vector<double> bics;
        std::string farBayesFactor; // the readable Bayes factor of the last-ranked model
        // The readable posterior of the last-ranked model; for ΔBIC 2000 it is about 1/(1 +
        // 2.0e434), so 5.1e-435.
        std::string farPosterior;
        // The readable ΔBIC of the last-ranked model from the smallest BIC; for the sample it is
        // 170.43 − 161.45 = 8.98, and exp(8.98/2) gives the Bayes factor 89.12.
        std::string farDelta;
    } cases[] = {
        {"the sample", {170.43, 162.52, 161.45}, "89.12", "0.0070", "8.98"},
        {"ΔBIC 2000", {100, 2100}, "2.0e+434", "5.1e-435", "2000.00"},
        {"ΔBIC 1e6", {0.5, 1000000.5}, "1.7e+217147", "5.7e-217148", "1000000.00"},
        {"BICs at both ends of the double range", {-largest, largest}, "", "", "1.80e+308"},
        {"a Bayes factor just below the exponent form", {0, 18.42}, "9996.60", "0.0001", "18.42"},
        {"a posterior just below 0.0001", {0, 18.43}, "1.0e+04", "1.0e-04", "18.43"},
        {"ties at the top", {5, 5, 5}, "1.00", "0.3333", "0.00"},
        {"0 and -0", {0.0, -0.0}, "1.00", "0.5000", "0.00"},
    };
    // ΔBIC 18.42 gives a Bayes factor exp(9.21) ≈ 9996.6, still printed in fixed form, and a
    // posterior just above 0.0001. ΔBIC 18.43 crosses 10^4 and falls below 0.0001, so both switch
    // to the exponent form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const ModelTable models = Models(c.bics);
        const EvidenceTable table = Table(models);
        ExpectSound(table);
        // Without priors the last rank holds the largest BIC, the model whose values are the most
        // extreme in each case.
        const ReadableRow far = Readable(table, table.ByRank(table.Size()));
        // An empty expected Bayes factor marks the overflow case, whose Bayes factor and posterior
        // are not compared.
        if (!c.farBayesFactor.empty()) {
            EXPECT_EQ(far.bayesFactor, c.farBayesFactor);
            EXPECT_EQ(far.posterior, c.farPosterior);
        }
        EXPECT_EQ(far.deltaBic, c.farDelta);
    }
}

// With ΔBIC 2000 the plain doubles underflow: the posterior becomes 0.0 and the Bayes factor
// infinity. The log10 forms stay exact: log10 BF = 2000 / (2 ln 10) ≈ 434.294, and log10 posterior
// = −log10(1 + BF) ≈ −log10 BF.
TEST(EvidenceTest, ProgramsGetTheDoublesAndTheirDocumentedForms)
{
    const ModelTable models = Models({100, 2100});
    const EvidenceTable table = Table(models);
    const EvidenceRow far = table.ByRank(2);
    EXPECT_EQ(far.posterior, 0.0);
    EXPECT_TRUE(std::isinf(far.bayesFactor));
    EXPECT_DOUBLE_EQ(far.log10BayesFactor, 2000.0 / (2.0 * std::numbers::ln10));
    EXPECT_NEAR(far.log10Posterior, -far.log10BayesFactor, 1e-9);

    // The header is the text up to the first CRLF, so it checks both the column order and that CSV
    // lines end in \r\n.
    const std::string csv = EvidenceText(table, TableFormat::Csv);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "rank,name,bic,delta_bic,posterior,bayes_factor,log10_bayes_factor,"
              "cumulative_posterior,evidence,parameters,prior,log10_posterior,in_confidence_set,"
              "tied,n,log_likelihood,sabic,caic");
    // This is m2's row: posterior 0, Bayes factor Inf, cumulative posterior 1, an empty parameters
    // field since the models carry none, and prior 0.5 because two models without priors share
    // them equally.
    EXPECT_NE(csv.find("\r\n2,m2,2100,2000,0,Inf,434.2944819032518,1,very strong,,0.5,"),
              std::string::npos)
        << csv;
    // m2 is outside the confidence set and untied, and its four trailing columns (n,
    // log_likelihood, sabic, caic) are empty.
    EXPECT_NE(csv.find(",FALSE,FALSE,,,,\r\n"), std::string::npos);
    const std::string json = EvidenceText(table, TableFormat::Json);
    // JSON writes null where CSV writes Inf or leaves a field empty.
    EXPECT_NE(json.find("\"bayes_factor\": null"), std::string::npos);
    EXPECT_NE(json.find("\"parameters\": null"), std::string::npos);
    EXPECT_NE(json.find("\"in_confidence_set\": true"), std::string::npos);
    EXPECT_NE(json.find("\"evidence\": \"reference\""), std::string::npos);
}

TEST(EvidenceTest, PriorsAreNormalisedAndRankTheModels)
{
    ModelTable models = Models({10, 11, 14});
    models.priors = {1, 8, 1};
    const EvidenceTable table = Table(models);
    EXPECT_TRUE(table.PriorsGiven());
    // This recomputes the posteriors by hand: each prior times exp(−(BIC − 10)/2), then
    // normalised. For priors 1, 8, 1 the weights are 1, 8·e^−0.5 ≈ 4.85 and e^−2 ≈ 0.135.
    double weights[3];
    double sum = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        weights[i] = models.priors[i] * std::exp(-(models.models[i].bic - 10) / 2.0);
        sum += weights[i];
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const EvidenceRow row = table.ByPosition(i);
        EXPECT_NEAR(row.posterior, weights[i] / sum, 1e-15);
        // Priors 1, 8, 1 sum to 10, so the table must hold them as 0.1, 0.8 and 0.1.
        EXPECT_NEAR(row.prior, models.priors[i] / 10.0, 1e-15);
    }
    // m2 is most probable, but ΔBIC, the Bayes factor and the reference stay with the
    // smallest BIC, m1.
    EXPECT_EQ(table.ByRank(1).model, 1u);
    // The top-ranked model is position 1 (m2). Its ΔBIC of 1 is measured from m1's BIC of 10, not
    // from its own.
    EXPECT_EQ(table.ByRank(1).deltaBic, 1.0);
    EXPECT_TRUE(table.ByPosition(0).reference);
    EXPECT_EQ(table.ByPosition(0).evidence, kReferenceLabel);
}

TEST(EvidenceTest, ConfidenceSetIsTheFewestTopModelsReachingTheLevel)
{
    // Posteriors 0.6262, 0.3668 and 0.0070.
    const ModelTable models = Models({170.43, 162.52, 161.45});
    // The ranked posteriors 0.6262, 0.3668 and 0.0070 add up to 0.6262, 0.9930 and 1. A level of
    // 0.63 therefore needs two models, and 0.99 still needs only two, while 0.995 needs all three.
    const struct {
        double level;
        std::size_t size;
    } cases[] = {{0.5, 1}, {0.63, 2}, {0.95, 2}, {0.99, 2}, {0.995, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const EvidenceTable table = Table(models, {EvidenceScale::Raftery1995, c.level});
        EXPECT_EQ(table.ConfidenceSetSize(), c.size);
        for (std::size_t k = 1; k <= 3; ++k) {
            // Membership follows rank, so exactly the first size ranks are flagged and the rest
            // are not.
            EXPECT_EQ(table.ByRank(k).inConfidenceSet, k <= c.size);
        }
    }
}

TEST(EvidenceTest, LabelsFollowTheirScaleAndTakeTheLowerLabelOnACutOff)
{
    // ΔBIC equals 2 ln B for a Bayes factor B, so ln × x is the ΔBIC of B = 10^x, the unit of the
    // scale that is cut in powers of ten.
    const double ln = 2.0 * std::numbers::ln10;
    const struct {
        EvidenceScale scale;
        double deltaBic;
        std::string_view label;
    } cases[] = {
        {EvidenceScale::Raftery1995, 0.0, "weak"},
        {EvidenceScale::Raftery1995, 2.0, "weak"},
        {EvidenceScale::Raftery1995, std::nextafter(2.0, 3.0), "positive"},
        {EvidenceScale::Raftery1995, 6.0, "positive"},
        {EvidenceScale::Raftery1995, 10.0, "strong"},
        {EvidenceScale::Raftery1995, 10.5, "very strong"},
        {EvidenceScale::KassRaftery1995, 2.0 * std::log(3.0), "not worth more than a bare mention"},
        {EvidenceScale::KassRaftery1995, 2.0 * std::log(20.0), "positive"},
        {EvidenceScale::KassRaftery1995, 2.0 * std::log(150.0), "strong"},
        {EvidenceScale::KassRaftery1995, 2.0 * std::log(151.0), "very strong"},
        {EvidenceScale::Jeffreys1961, ln * 0.5, "barely worth mentioning"},
        {EvidenceScale::Jeffreys1961, ln * 0.75, "substantial"},
        {EvidenceScale::Jeffreys1961, ln * 1.25, "strong"},
        {EvidenceScale::Jeffreys1961, ln * 1.75, "very strong"},
        {EvidenceScale::Jeffreys1961, ln * 2.5, "decisive"},
        {EvidenceScale::LeeWagenmakers2013, 2.0 * std::log(2.0), "anecdotal"},
        {EvidenceScale::LeeWagenmakers2013, 2.0 * std::log(10.0), "moderate"},
        {EvidenceScale::LeeWagenmakers2013, 2.0 * std::log(29.0), "strong"},
        {EvidenceScale::LeeWagenmakers2013, 2.0 * std::log(99.0), "very strong"},
        {EvidenceScale::LeeWagenmakers2013, 2.0 * std::log(101.0), "extreme"},
    };
    // Each case gives a ΔBIC and its expected label. 2.0 and the next double after it show that a
    // value lying exactly on a cut-off still takes the lower label.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Describe(c.scale).key) + " " + std::to_string(c.deltaBic));
        EXPECT_EQ(EvidenceLabel(c.scale, c.deltaBic), c.label);
        // A scale's key must read back to the same scale, so the key and ScaleNamed stay in step.
        EXPECT_EQ(ScaleNamed(Describe(c.scale).key), c.scale);
    }
}

TEST(EvidenceTest, RefusesWhatCannotBeCompared)
{
    ModelTable partial = Models({1, 2, 3});
    // One prior for three models; priors must be given for all models or for none.
    partial.priors = {0.5};
    ModelTable zero = Models({1, 2});
    zero.priors = {0.0, 1.0};
    ModelTable nan = Models({1, 2});
    nan.models[1].bic = std::numeric_limits<double>::quiet_NaN();
    // Level 1 is refused, which shows the level must lie strictly below 1.
    const struct {
        const char* meaning;
        ModelTable models;
        double level;
        std::string part;
    } cases[] = {
        {"priors for some models", partial, 0.95, "priors are given for 1 of 3 models"},
        {"a prior of 0", zero, 0.95, "must be a positive number"},
        {"a BIC that is no number", nan, 0.95, "not a finite number"},
        {"one model", Models({1}), 0.95, "at least 2 models"},
        {"a level of 1", Models({1, 2}), 1.0, "between 0 and 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const auto computed =
            EvidenceTable::Compute(c.models, {EvidenceScale::Raftery1995, c.level});
        // A refusal comes back as the string alternative. Only a part of its wording is checked.
        ASSERT_TRUE(std::holds_alternative<std::string>(computed));
        EXPECT_NE(std::get<std::string>(computed).find(c.part), std::string::npos);
    }
}

TEST(EvidenceTest, TiesAreFlagged)
{
    // m1 and m3 tie at 12, the only tie among these BICs, so exactly two models are flagged. m2
    // (10) and m4 (11) are not.
    const ModelTable models = Models({12, 10, 12, 11});
    const EvidenceTable table = Table(models);
    EXPECT_EQ(table.TiedModels(), 2u);
    EXPECT_TRUE(table.ByPosition(0).tied);
    EXPECT_FALSE(table.ByPosition(1).tied);
    EXPECT_TRUE(table.ByPosition(2).tied);
    // Equal posteriors keep the order of the data.
    EXPECT_EQ(table.ByRank(3).model, 0u);
    EXPECT_EQ(Readable(table, table.ByRank(3)).rank, "3=");
    EXPECT_NE(EvidenceText(table, TableFormat::Text).find("= marks 2 models tied"),
              std::string::npos);
}

} // namespace
} // namespace selvane

/*
 * Turns a table of models into the evidence for each of them. Compute checks the input and returns
 * a worded problem. The constructor then picks the reference model with the smallest BIC and
 * scales the priors. It sums the log weights with log-sum-exp, so nothing overflows or falls to a
 * false 0. Rank orders the models and builds the cumulative posteriors and the confidence set, and
 * FindTies marks equal BICs; that order matters because FindTies reads the rank order. Rows are
 * derived on demand from these arrays, and a static table of four scales turns ΔBIC into words.
 */
#include "analysis/evidence/Evidence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>

namespace selvane {

namespace {

// One published scale. Only the first cutoffCount cut-offs and the label after them are read, so a
// three-cut-off scale's fourth cut-off of 0 and empty fifth label are never used.
struct Scale {
    ScaleDescription description;
    // The cut-offs on ΔBIC (2 ln B), ascending, and one more label than cut-offs.
    std::array<double, 4> cutoffs;
    std::size_t cutoffCount;
    std::array<std::string_view, 5> labels;
};

// ΔBIC is 2 ln B, so a cut-off on B is one on ΔBIC at twice its logarithm.
double OnDelta(double bayesFactor)
{
    // For example, B = 3 gives a ΔBIC cut-off of 2 ln 3 ≈ 2.197.
    return 2.0 * std::log(bayesFactor);
}

// Built once on the first call. Its entries follow the order of EvidenceScale, which ScaleOf
// indexes by.
const std::array<Scale, 4>& Scales()
{
    static const std::array<Scale, 4> scales = {{
        {{"raftery", "Raftery (1995)", "ΔBIC",
          "Raftery (1995), on ΔBIC: 0 to 2 weak, 2 to 6 positive, 6 to 10 strong, above 10 very "
          "strong; a value on a cut-off takes the lower label."},
         {2.0, 6.0, 10.0, 0.0},
         3,
         {"weak", "positive", "strong", "very strong", ""}},
        {{"kass-raftery", "Kass and Raftery (1995)", "the Bayes factor B",
          "Kass and Raftery (1995), on the Bayes factor B: 1 to 3 not worth more than a bare "
          "mention, 3 to 20 positive, 20 to 150 strong, above 150 very strong; a value on a "
          "cut-off takes the lower label."},
         {OnDelta(3.0), OnDelta(20.0), OnDelta(150.0), 0.0},
         3,
         {"not worth more than a bare mention", "positive", "strong", "very strong", ""}},
        {{"jeffreys", "Jeffreys (1961)", "the Bayes factor B",
          "Jeffreys (1961), on the Bayes factor B at powers of the square root of 10: 1 to 3.16 "
          "barely worth mentioning, 3.16 to 10 substantial, 10 to 31.6 strong, 31.6 to 100 very "
          "strong, above 100 decisive; a value on a cut-off takes the lower label."},
         {std::numbers::ln10, 2.0 * std::numbers::ln10, 3.0 * std::numbers::ln10,
          4.0 * std::numbers::ln10},
         4,
         {"barely worth mentioning", "substantial", "strong", "very strong", "decisive"}},
        {{"lee-wagenmakers", "Lee and Wagenmakers (2013)", "the Bayes factor B",
          "Lee and Wagenmakers (2013), on the Bayes factor B: 1 to 3 anecdotal, 3 to 10 "
          "moderate, 10 to 30 strong, 30 to 100 very strong, above 100 extreme; a value on a "
          "cut-off takes the lower label."},
         {OnDelta(3.0), OnDelta(10.0), OnDelta(30.0), OnDelta(100.0)},
         4,
         {"anecdotal", "moderate", "strong", "very strong", "extreme"}},
    }};
    return scales;
}

const Scale& ScaleOf(EvidenceScale scale)
{
    return Scales()[static_cast<std::size_t>(scale)];
}

} // namespace

const ScaleDescription& Describe(EvidenceScale scale)
{
    return ScaleOf(scale).description;
}

std::optional<EvidenceScale> ScaleNamed(std::string_view key)
{
    // An exact, case-sensitive match against each key in turn.
    for (const EvidenceScale scale : kEvidenceScales) {
        if (Describe(scale).key == key) {
            return scale;
        }
    }
    return std::nullopt;
}

std::string_view EvidenceLabel(EvidenceScale scale, double deltaBic)
{
    const Scale& s = ScaleOf(scale);
    // The first cut-off not below ΔBIC picks the label. Under Raftery, 6.0 is not above 6 and
    // gives "positive", while 12 passes all three cut-offs and gives labels[3], "very strong".
    // Jeffreys' cut-offs are k ln 10 because B = 10^(k/2) makes 2 ln B = k ln 10.
    for (std::size_t i = 0; i < s.cutoffCount; ++i) {
        if (deltaBic <= s.cutoffs[i]) {
            return s.labels[i];
        }
    }
    return s.labels[s.cutoffCount];
}

std::variant<EvidenceTable, std::string> EvidenceTable::Compute(ModelTable table,
                                                                const EvidenceSettings& settings)
{
    // The priors are copied out before the table is moved into shared ownership.
    PriorWeights priors = table.priors;
    return Compute(std::make_shared<const ModelTable>(std::move(table)), std::move(priors),
                   settings);
}

std::variant<EvidenceTable, std::string>
EvidenceTable::Compute(std::shared_ptr<const ModelTable> table, PriorWeights priors,
                       const EvidenceSettings& settings)
{
    const std::vector<ModelRow>& models = table->models;
    // The checks run in order, and the first that fails gives the only message.
    if (models.size() < 2) {
        return std::string("a comparison needs at least 2 models.");
    }
    // Positions and ranks are stored as 32-bit values.
    if (models.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::string("there are too many models to compare at once.");
    }
    // Written negated so that a NaN level is also rejected.
    if (!(settings.level > 0.0 && settings.level < 1.0)) {
        return std::string("the confidence level must lie between 0 and 1.");
    }
    for (const ModelRow& model : models) {
        if (!std::isfinite(model.bic)) {
            return "the BIC of \"" + model.name + "\" is not a finite number.";
        }
    }
    if (auto checked = CheckPriorWeights(models, priors);
        auto* problem = std::get_if<std::string>(&checked)) {
        return std::move(*problem);
    }
    // The parameters column is optional, but when present it has one value per model.
    if (!table->parameters.empty() && table->parameters.size() != models.size()) {
        return std::string("the numbers of parameters do not match the models.");
    }
    return EvidenceTable(std::move(table), std::move(priors), settings);
}

EvidenceTable::EvidenceTable(std::shared_ptr<const ModelTable> table, PriorWeights priors,
                             const EvidenceSettings& settings)
    : m_table(std::move(table)), m_priors(std::move(priors)), m_settings(settings)
{
    const std::vector<ModelRow>& models = m_table->models;
    const std::size_t count = models.size();
    // ln(1/N); for 4 models, about −1.386.
    m_logEqualPrior = -std::log(static_cast<double>(count));

    for (std::size_t i = 1; i < count; ++i) {
        // Strict: the first of tied models is the reference.
        if (models[i].bic < models[m_reference].bic) {
            m_reference = i;
        }
    }
    if (PriorsGiven()) {
        // Divided by the largest first, so that no sum of priors overflows.
        m_largestPrior = *std::max_element(m_priors.begin(), m_priors.end());
        double sum = 0.0;
        for (const double prior : m_priors) {
            sum += prior / m_largestPrior;
        }
        m_logPriorSum = std::log(sum);
    }

    // ln(prior × exp(-ΔBIC / 2)) for each model, and their log-sum-exp, which normalises.
    // Each model's log weight beside its position, so that ranking sorts contiguous pairs.
    std::vector<std::pair<double, std::uint32_t>> logWeight(count);
    double largest = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < count; ++i) {
        // With equal priors and BICs 100 and 102, the log weights are ln ½ and ln ½ − 1. The first
        // model's posterior comes to 1 / (1 + e⁻¹) ≈ 0.731.
        logWeight[i] = {LogPrior(i) - DeltaBic(i) / 2.0, static_cast<std::uint32_t>(i)};
        largest = std::max(largest, logWeight[i].first);
    }
    double sum = 0.0;
    for (const auto& [weight, position] : logWeight) {
        // Subtracting the largest makes the biggest term exp(0) = 1. The sum therefore lies
        // between 1 and N and can neither overflow nor underflow to 0.
        sum += std::exp(weight - largest);
    }
    m_logNormaliser = largest + std::log(sum);
    // Rank needs the normaliser, and FindTies needs the rank order built here.
    Rank(std::move(logWeight));
    FindTies();
}

void EvidenceTable::Rank(std::vector<std::pair<double, std::uint32_t>> logWeight)
{
    const std::vector<ModelRow>& models = m_table->models;
    const std::size_t count = models.size();
    // Most probable first; equal posteriors by BIC, then in the order of the data.
    std::sort(logWeight.begin(), logWeight.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first > b.first;
        }
        if (models[a.second].bic != models[b.second].bic) {
            return models[a.second].bic < models[b.second].bic;
        }
        return a.second < b.second;
    });
    m_order.resize(count);
    m_rankOf.resize(count);
    m_cumulative.resize(count);
    double cumulative = 0.0;
    m_setSize = count;
    for (std::size_t k = 0; k < count; ++k) {
        const auto [weight, i] = logWeight[k];
        m_order[k] = i;
        m_rankOf[i] = static_cast<std::uint32_t>(k);
        // Rounding may carry a sum of posteriors past 1, which no probability is.
        cumulative = std::min(1.0, cumulative + std::exp(weight - m_logNormaliser));
        // The last cumulative value is exactly 1, and the level is below 1, so some rank always
        // closes the set.
        m_cumulative[k] = k + 1 == count ? 1.0 : cumulative;
        // Only the first rank to reach the level sets the size; the guard keeps later ranks from
        // moving it.
        if (m_setSize == count && m_cumulative[k] >= m_settings.level) {
            m_setSize = k + 1;
        }
    }
}

void EvidenceTable::FindTies()
{
    const std::vector<ModelRow>& models = m_table->models;
    const std::size_t count = models.size();
    // Ties: equal BICs, found next to each other in BIC order, which is the order of the
    // ranks where the priors are equal.
    std::vector<std::uint32_t> byBic(m_order);
    // With equal priors, a higher log weight means a lower BIC, so the rank order is already BIC
    // order.
    if (PriorsGiven()) {
        std::sort(byBic.begin(), byBic.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return models[a].bic < models[b].bic; });
    }
    m_tied.assign(count, false);
    // Each equal neighbouring pair marks both models, so three equal BICs mark all three.
    for (std::size_t k = 1; k < count; ++k) {
        if (models[byBic[k]].bic == models[byBic[k - 1]].bic) {
            m_tied[byBic[k]] = true;
            m_tied[byBic[k - 1]] = true;
        }
    }
    m_tiedCount = static_cast<std::size_t>(std::count(m_tied.begin(), m_tied.end(), true));
}

double EvidenceTable::DeltaBic(std::size_t position) const
{
    // Adding 0 turns the -0 of equal BICs of 0 and -0 into 0.
    const double delta = m_table->models[position].bic - m_table->models[m_reference].bic + 0.0;
    // BICs at opposite ends of the double range: the difference is held finite.
    return std::isinf(delta) ? std::numeric_limits<double>::max() : delta;
}

double EvidenceTable::LogPrior(std::size_t position) const
{
    if (!PriorsGiven()) {
        return m_logEqualPrior;
    }
    // The logarithms apart: a weight far below the largest would divide to a false 0.
    return std::log(m_priors[position]) - std::log(m_largestPrior) - m_logPriorSum;
}

namespace {

// The value of a column that not every table has, where the data gives one for the model.
std::optional<double> Known(const std::vector<double>& column, std::size_t position)
{
    // A NaN in a present column marks a value the data does not give for that model.
    if (column.empty() || std::isnan(column[position])) {
        return std::nullopt;
    }
    return column[position];
}

// −2 log L + k × `perParameter`, where log L and k are known and the sum is a number.
std::optional<double> Penalised(std::optional<double> logLikelihood, std::optional<double> k,
                                double perParameter)
{
    if (!logLikelihood || !k) {
        return std::nullopt;
    }
    const double value = -2.0 * *logLikelihood + *k * perParameter;
    // A sum that overflows to infinity counts as unknown.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

std::optional<double> EvidenceTable::Parameters(std::size_t position) const
{
    return Known(m_table->parameters, position);
}

std::optional<double> EvidenceTable::SampleSize(std::size_t position) const
{
    return Known(m_table->sampleSizes, position);
}

std::optional<double> EvidenceTable::LogLikelihood(std::size_t position) const
{
    return Known(m_table->logLikelihoods, position);
}

std::optional<double> EvidenceTable::Classes(std::size_t position) const
{
    return Known(m_table->classes, position);
}

std::optional<double> EvidenceTable::Entropy(std::size_t position) const
{
    return Known(m_table->entropies, position);
}

bool EvidenceTable::BicComputed(std::size_t position) const
{
    const std::vector<bool>& computed = m_table->computedBics;
    return position < computed.size() && computed[position];
}

bool EvidenceTable::SabicGiven(std::size_t position) const
{
    return Known(m_table->sabics, position).has_value();
}

std::optional<double> EvidenceTable::Sabic(std::size_t position) const
{
    if (const std::optional<double> given = Known(m_table->sabics, position)) {
        return given;
    }
    const std::optional<double> n = SampleSize(position);
    // Without a positive n there is no logarithm to take.
    if (!n || !(*n > 0.0)) {
        return std::nullopt;
    }
    // Each parameter costs ln((n + 2) / 24). For n = 22 that is ln 1 = 0.
    return Penalised(LogLikelihood(position), Parameters(position), std::log((*n + 2.0) / 24.0));
}

std::optional<double> EvidenceTable::Caic(std::size_t position) const
{
    const std::optional<double> n = SampleSize(position);
    if (!n || !(*n > 0.0)) {
        return std::nullopt;
    }
    // Each parameter costs ln n + 1. For n = 100 that is about 5.605.
    return Penalised(LogLikelihood(position), Parameters(position), std::log(*n) + 1.0);
}

EvidenceRow EvidenceTable::ByRank(std::size_t rank) const
{
    // The rank runs from 1 to Size(); a rank of 0 would wrap below the array.
    return Row(rank - 1, m_order[rank - 1]);
}

EvidenceRow EvidenceTable::ByPosition(std::size_t position) const
{
    // The position must be below Size().
    return Row(m_rankOf[position], position);
}

EvidenceRow EvidenceTable::Row(std::size_t rankIndex, std::size_t position) const
{
    EvidenceRow row;
    row.model = position;
    row.rank = rankIndex + 1;
    row.deltaBic = DeltaBic(position);
    const double logPrior = LogPrior(position);
    row.prior = std::exp(logPrior);
    row.log10Prior = logPrior / std::numbers::ln10;
    // The constructor's log weight less the normaliser, so the posteriors sum to 1 up to rounding.
    const double logPosterior = logPrior - row.deltaBic / 2.0 - m_logNormaliser;
    row.posterior = std::exp(logPosterior);
    row.log10Posterior = logPosterior / std::numbers::ln10;
    row.cumulativePosterior = m_cumulative[rankIndex];
    // The reference's odds over this model. The result reaches infinity once ΔBIC passes about
    // 1419.6, twice the largest exponent exp takes; the log10 form stays finite.
    row.bayesFactor = std::exp(row.deltaBic / 2.0);
    row.log10BayesFactor = row.deltaBic / (2.0 * std::numbers::ln10);
    row.inConfidenceSet = rankIndex < m_setSize;
    row.tied = m_tied[position];
    row.reference = position == m_reference;
    // The reference is measured against itself, so it takes its own label rather than a place on
    // the scale.
    row.evidence = row.reference ? kReferenceLabel : EvidenceLabel(m_settings.scale, row.deltaBic);
    return row;
}

} // namespace selvane

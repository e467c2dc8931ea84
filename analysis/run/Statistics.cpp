/*
 * Turns the records' BICs into the comparison the report prints, and offers rankings and evidence
 * grades beside it. CompareModels picks the lowest BIC below kNoBicBelow, then derives each
 * model's ΔBIC, its weight exp(−ΔBIC/2) normalised into a posterior, and the best model's Bayes
 * factor against it. RankModels reads those posteriors back in BIC order, so it needs a found
 * result of the same records.
 */
#include "analysis/run/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <numeric>

namespace selvane {

AnalysisResult CompareModels(const std::vector<ModelRecord>& records)
{
    AnalysisResult result;
    double lowest = kNoBicBelow;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Strict: the first of tied models wins, and NaN never does.
        if (records[i].bic < lowest) {
            lowest = records[i].bic;
            result.best = static_cast<int>(i) + 1;
        }
    }
    if (result.best == 0) {
        return result;
    }
    result.found = true;
    // Any negative best BIC warns too: -5 is below 0.0001.
    result.zeroWarning = lowest < kZeroBicBelow;

    const std::size_t count = records.size();
    result.deltaBic.resize(count);
    result.posterior.resize(count);
    result.bayesFactor.resize(count);

    std::vector<double> weights(count);
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double delta = records[i].bic - lowest;
        // BICs at opposite ends of the double range: hold the difference finite so
        // that only a Bayes factor can be infinite.
        if (std::isinf(delta)) {
            delta = std::numeric_limits<double>::max();
        }
        result.deltaBic[i] = delta;
        // BICs 100, 102 and 110 give ΔBIC 0, 2 and 10, weights 1, 0.368 and 0.0067, posteriors
        // 0.727, 0.268 and 0.0049, and Bayes factors 1, 2.72 and 148.4. The best model's weight is
        // 1, so the sum is at least 1.
        weights[i] = std::exp(-delta / 2.0);
        sum += weights[i];
    }
    for (std::size_t i = 0; i < count; ++i) {
        result.posterior[i] = weights[i] / sum;
    }
    const double bestPosterior = result.posterior[static_cast<std::size_t>(result.best) - 1];
    for (std::size_t i = 0; i < count; ++i) {
        // An underflowed posterior gives +inf here, an ordinary result.
        result.bayesFactor[i] = bestPosterior / result.posterior[i];
    }
    return result;
}

Ranking RankModels(const std::vector<ModelRecord>& records, const AnalysisResult& result)
{
    Ranking ranking;
    ranking.order.resize(records.size());
    std::iota(ranking.order.begin(), ranking.order.end(), std::size_t{0});
    // Stable, so equal BICs keep file order and get consecutive ranks in it.
    std::stable_sort(
        ranking.order.begin(), ranking.order.end(),
        [&records](std::size_t a, std::size_t b) { return records[a].bic < records[b].bic; });
    ranking.rank.resize(records.size());
    ranking.cumulativePosterior.resize(records.size());
    double cumulative = 0.0;
    for (std::size_t k = 0; k < ranking.order.size(); ++k) {
        const std::size_t i = ranking.order[k];
        cumulative += result.posterior[i];
        ranking.rank[i] = static_cast<int>(k + 1);
        ranking.cumulativePosterior[i] = cumulative;
    }
    return ranking;
}

double Log10BayesFactor(double deltaBic)
{
    // ΔBIC is read as 2 ln B, so log10 B = ΔBIC / (2 ln 10): ΔBIC 10 gives 2.17.
    return deltaBic / (2.0 * std::numbers::ln10);
}

std::string_view EvidenceGrade(double deltaBic)
{
    // Each bound belongs to the lower grade: ΔBIC 2 is weak, and 6 is positive.
    if (deltaBic <= 2.0) {
        return "weak";
    }
    if (deltaBic <= 6.0) {
        return "positive";
    }
    if (deltaBic <= 10.0) {
        return "strong";
    }
    return "very strong";
}

} // namespace selvane

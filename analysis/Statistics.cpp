#include "analysis/Statistics.h"

#include <cmath>
#include <cstddef>
#include <limits>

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

} // namespace selvane

#pragma once

// The evidence of a set of models computed a second way, in long double and from the
// definitions, sharing no code with the analysis library: the fuzz targets hold the evidence
// table's columns against it, so that a slip in the evidence is a finding, not only a crash.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace selvane::fuzz {

struct ReferenceEvidence {
    std::size_t reference = 0;            // the first in data order of the smallest BICs
    std::vector<long double> deltaBic;    // by position in the data, as all below
    std::vector<long double> lnPrior;     // the weights normalised over the set
    std::vector<long double> lnPosterior; // ln(prior × exp(−ΔBIC / 2)), normalised
    std::vector<std::size_t> sameBic;     // the models with this one's BIC, itself included
    long double lnNormaliser = 0.0L;      // ln Σ prior × exp(−ΔBIC / 2)
};

// ln Σ exp(terms), without overflow.
inline long double LogSumExp(std::span<const long double> terms)
{
    const long double largest = *std::max_element(terms.begin(), terms.end());
    long double sum = 0.0L;
    for (const long double term : terms) {
        sum += std::exp(term - largest);
    }
    return largest + std::log(sum);
}

// `weights` is empty for equal priors, or one positive finite weight per model.
inline ReferenceEvidence ComputeReference(std::span<const double> bics,
                                          std::span<const double> weights)
{
    const std::size_t count = bics.size();
    ReferenceEvidence r;
    for (std::size_t i = 1; i < count; ++i) {
        if (bics[i] < bics[r.reference]) {
            r.reference = i;
        }
    }
    std::vector<long double> lnWeight(count, 0.0L);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        lnWeight[i] = std::log(static_cast<long double>(weights[i]));
    }
    const long double lnWeightSum = LogSumExp(lnWeight);
    std::vector<long double> lnTerm(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The table holds a ΔBIC beyond a double's range (BICs at its two ends) at the
        // largest double, by design; long double has the room to tell them apart.
        r.deltaBic.push_back(std::min(static_cast<long double>(bics[i]) - bics[r.reference],
                                      static_cast<long double>(DBL_MAX)));
        r.lnPrior.push_back(lnWeight[i] - lnWeightSum);
        lnTerm[i] = r.lnPrior[i] - r.deltaBic[i] / 2.0L;
    }
    r.lnNormaliser = LogSumExp(lnTerm);
    for (std::size_t i = 0; i < count; ++i) {
        r.lnPosterior.push_back(lnTerm[i] - r.lnNormaliser);
    }
    std::vector<double> sorted(bics.begin(), bics.end());
    std::sort(sorted.begin(), sorted.end());
    for (const double bic : bics) {
        const auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), bic);
        r.sameBic.push_back(static_cast<std::size_t>(last - first));
    }
    return r;
}

// How far a double computation of ln(posterior) of model `i` may honestly stray from the
// reference: rounding of each term it adds, and of sums over `count` models.
inline long double LnTolerance(const ReferenceEvidence& r, std::size_t i)
{
    const long double terms = 1.0L + std::fabs(r.lnPrior[i]) + r.deltaBic[i] / 2.0L +
                              std::fabs(r.lnNormaliser) +
                              static_cast<long double>(r.deltaBic.size());
    return 1e-13L + 8.0L * DBL_EPSILON * terms;
}

} // namespace selvane::fuzz

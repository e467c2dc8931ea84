#pragma once

#include "analysis/run/ModelFile.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace selvane {

// A BIC at or above this value never counts as the best model.
inline constexpr double kNoBicBelow = 99999999999.0;
// A best BIC below this value makes the results suspect.
inline constexpr double kZeroBicBelow = 0.0001;

struct AnalysisResult {
    bool found = false;
    int best = 0; // position 1..N of the best model, 0 when none
    bool zeroWarning = false;
    // Per model in file order; filled only when found.
    std::vector<double> deltaBic;
    std::vector<double> posterior;
    std::vector<double> bayesFactor;
};

AnalysisResult CompareModels(const std::vector<ModelRecord>& records);

// The models ordered by BIC, for listings beside the report.
struct Ranking {
    // Positions 0..N-1 in file order, smallest BIC first; equal BICs keep file order.
    std::vector<std::size_t> order;
    // Per model in file order: 1 for the smallest BIC.
    std::vector<int> rank;
    // Per model in file order: its posterior plus those of the models ranked before it.
    std::vector<double> cumulativePosterior;
};

// `result` must be CompareModels(records) with found set.
Ranking RankModels(const std::vector<ModelRecord>& records, const AnalysisResult& result);

// log10 of the Bayes factor of the best model against one with this ΔBIC. Taken from
// ΔBIC, so it stays finite where the Bayes factor itself overflows.
double Log10BayesFactor(double deltaBic);

// The grade of the evidence for the best model against one with this ΔBIC, the
// ΔBIC read as 2 ln B: "weak" up to 2, "positive" up to 6, "strong" up to 10,
// "very strong" beyond.
std::string_view EvidenceGrade(double deltaBic);

} // namespace selvane

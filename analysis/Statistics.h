#pragma once

#include "analysis/ModelFile.h"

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

} // namespace selvane

#pragma once

#include "analysis/run/ModelFile.h"
#include "analysis/run/Statistics.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace selvane {

// The steps of an analysis run as plain functions, for callers that are not a window.
// RunAnalysis strings them together for the window; each step either gives its
// outcome or the problem that ends the run, worded for the user.

inline constexpr int kFewestModels = 2;
inline constexpr int kMostModels = 99;

// Why a step ends the run: the message shown to the user, exactly.
struct RunProblem {
    std::string message;
};

template <class Outcome> using StepResult = std::variant<Outcome, RunProblem>;

// The number of models from the text of the count field: its leading number,
// truncated, when it lies in 2..99.
StepResult<int> ParseModelCount(std::string_view countText);

// Exactly `count` records from `lines`, or the problem that a read error cut them
// short (CutShortProblem), naming the data `fileName`.
// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
StepResult<std::vector<ModelRecord>> LoadRecords(LineSource& lines, int count,
                                                 std::string_view fileName);

struct Comparison {
    AnalysisResult result;           // found is always true here
    std::optional<std::string> note; // the zero-BIC warning: shown, and the run goes on
};

// CompareModels, with no best model as a problem.
StepResult<Comparison> CompareRecords(const std::vector<ModelRecord>& records);

} // namespace selvane

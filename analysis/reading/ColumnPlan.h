#pragma once

#include "analysis/reading/ModelTable.h"
#include "analysis/reading/TableReader.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace selvane {

inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// Which column holds what, settled from the header by meaning, never by position alone.
struct ColumnPlan {
    std::size_t name = kNoColumn; // kNoColumn: the models are given names
    std::size_t bic = kNoColumn;
    std::size_t parameters = kNoColumn;
    std::size_t prior = kNoColumn;
    std::size_t logLikelihood = kNoColumn;
    std::size_t sampleSize = kNoColumn;
    std::size_t sabic = kNoColumn;
    std::size_t fieldsNeeded = 0; // the fields a row needs for the columns used
    // No BIC column, but the log-likelihood, the number of parameters and n, from which each
    // BIC is computed as -2 log L + k ln n.
    bool computeBic = false;
};

// The plan for a table whose columns are headed `headers` ("" for a column without a
// header, such as R's row names), from the header at `line` and the first rows' cells
// (`rows`); or the problem, in words that name the candidates and the option that settles
// it. Its notes go into `notes`.
std::variant<ColumnPlan, ReadProblem> PlanColumns(const std::vector<std::string>& headers,
                                                  const std::vector<std::vector<std::string>>& rows,
                                                  std::size_t line, const ReadOptions& options,
                                                  std::vector<ReadNote>& notes);

} // namespace selvane

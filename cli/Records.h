#pragma once

#include "analysis/ModelFile.h"
#include "analysis/Statistics.h"
#include "cli/Options.h"

#include <string>
#include <vector>

namespace selvane::cli {

// One record per model, in file order or by rank, as csv, tsv or json.
std::string FormatRecords(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                          OutputFormat format, bool byRank);

} // namespace selvane::cli

#pragma once

#include "analysis/run/ModelFile.h"
#include "analysis/run/Statistics.h"

#include <string>
#include <string_view>
#include <vector>

namespace selvane {

class AnalysisHost;
struct RunOutcome;

// Prints `value` by one of the report's digit patterns: "+########0.0###",
// "#######0.00##", "0.00##" or "#####0.0#".
std::string FormatNumber(double value, std::string_view pattern);

struct ReportText {
    std::string body;    // date line to the second footnote
    std::string closing; // empty line, by-line, two empty lines
};

ReportText BuildReport(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                       const std::string& fileName, const std::string& shortDate,
                       const std::string& shortTime);

// Makes the report area visible and appends the report of `outcome` to it.
void AppendReport(AnalysisHost& host, const RunOutcome& outcome);

} // namespace selvane

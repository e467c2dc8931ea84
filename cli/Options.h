#pragma once

#include "analysis/evidence/Evidence.h"
#include "analysis/evidence/Priors.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/TableReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace selvane::cli {

inline constexpr std::string_view kProgram = "selvane-report";
// The file name that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

struct Options {
    // Files and folders, in the order given; "-" reads standard input. A folder stands for
    // every Mplus output (.out) under it.
    std::vector<std::string> files;
    std::optional<int> count; // -n: read the first N lines as the window reads them
    // The evidence table in this form; nothing prints the window's report.
    std::optional<TableFormat> format;
    EvidenceSettings evidence;
    std::vector<NamedPrior> priors; // --prior NAME=P, in order
    // --bic-column, --name-column and --bic-convention, for the careful reading only.
    ReadOptions reading;
    bool byRank = false;
    bool methods = false;
    bool strict = false; // signs that the data was misread are errors
    bool help = false;
    bool version = false;
};

struct UsageError {
    std::string message;
};

// `args` are the arguments after the program's name.
std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args);

std::string HelpText();
std::string VersionText();

} // namespace selvane::cli

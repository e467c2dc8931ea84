#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace selvane::cli {

inline constexpr std::string_view kProgram = "selvane-report";
// The file name that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

enum class OutputFormat { Report, Csv, Tsv, Json };

struct Options {
    std::string file;         // "-" reads standard input
    std::optional<int> count; // -n: read the first N lines as the window reads them
    OutputFormat format = OutputFormat::Report;
    bool byRank = false;
    bool strict = false; // signs that the data was misread are errors
    bool help = false;
};

struct UsageError {
    std::string message;
};

// `args` are the arguments after the program's name.
std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args);

std::string HelpText();

} // namespace selvane::cli

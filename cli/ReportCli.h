#pragma once

#include "analysis/ModelFile.h"
#include "analysis/Statistics.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace selvane::cli {

inline constexpr int kExitReport = 0;
inline constexpr int kExitDataProblem = 1;
inline constexpr int kExitUsage = 2;

enum class OutputFormat { Report, Csv, Tsv, Json };

struct Options {
    std::string file;                     // "-" reads standard input
    std::optional<std::string> countText; // the value of -n as given
    OutputFormat format = OutputFormat::Report;
    bool byRank = false;
    bool help = false;
};

struct UsageError {
    std::string message;
};

// `args` are the arguments after the program's name.
std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args);

std::string HelpText();

struct DateTimeText {
    std::string date;
    std::string time;
};

// The user's short date and the time as hours and minutes, both of one moment. An
// environment whose locale cannot be loaded gets the classic locale's forms.
DateTimeText LocalDateTimeNow();

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Reads the data, prints the report or the records and returns the exit status.
// `now` is asked only once the data has been read and the report is due.
int RunReport(const Options& options, Streams streams, const std::function<DateTimeText()>& now);

// The whole program: parses `args`, prints help or usage problems, runs the report.
int Main(const std::vector<std::string>& args, Streams streams,
         const std::function<DateTimeText()>& now);

// The grade of the evidence for the best model against one with this ΔBIC, the
// ΔBIC read as 2 ln B: "weak" up to 2, "positive" up to 6, "strong" up to 10,
// "very strong" beyond.
std::string_view EvidenceGrade(double deltaBic);

// One record per model, in file order or by rank, as csv, tsv or json.
std::string FormatRecords(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                          OutputFormat format, bool byRank);

} // namespace selvane::cli

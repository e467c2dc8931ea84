#pragma once

// The run of selvane-report: options in, the models read, the report or the records out.

#include "cli/LocalTime.h"
#include "cli/Options.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace selvane::cli {

inline constexpr int kExitReport = 0;
inline constexpr int kExitDataProblem = 1;
inline constexpr int kExitUsage = 2;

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

} // namespace selvane::cli

#include "cli/Options.h"

#include "analysis/Report.h"

namespace selvane::cli {

namespace {

// Written with LF; turned into the platform's line end when printed.
constexpr std::string_view kHelp = R"(Usage: selvane-report [-n N] [--format FORMAT] [--sort] FILE

Compares candidate models by their Bayesian Information Criterion (BIC) and prints
the report of the Selvane window, or one record per model for scripts.

FILE holds one model per line: the name, a tab or a comma, and the BIC value with a
point as decimal separator. "-" reads standard input.

Options:
  -n N             Read the first N lines of FILE as the N models (2 to 99), as the
                   window reads them. Without -n, N is the number of lines up to the
                   last non-blank line; a line of only spaces and tabs counts as blank.
  --format FORMAT  report  the window's report (the default)
                   csv     comma-separated values after RFC 4180: a header row, names
                           quoted where needed, CR LF at the end of every record
                   tsv     tab-separated values with a header row; TSV cannot quote,
                           so tabs and line breaks in names become spaces
                   json    an array of objects, one per model
  --sort           List the records by rank instead of file order (csv, tsv, json).
  -h, --help       Print this help and exit.

Record fields (csv, tsv, json):
  rank                  1 for the smallest BIC; models with equal BICs are ranked
                        in file order
  name                  the model's name (its first 8 characters)
  bic                   the BIC value as read
  delta_bic             the BIC minus the smallest BIC
  posterior             the BIC posterior probability (Schwarz weight)
  bayes_factor          the Bayes factor of the best model against this one; where
                        it overflows: Inf in csv and tsv, null in json
  log10_bayes_factor    delta_bic / (2 ln 10), finite where bayes_factor is not
  cumulative_posterior  the sum of the posteriors of this model and those ranked
                        before it
  evidence              the grade of the evidence for the best model against this
                        one, delta_bic read as 2 ln B (Kass and Raftery, 1995):
                          weak          0 <= delta_bic <= 2
                          positive      2 <  delta_bic <= 6
                          strong        6 <  delta_bic <= 10
                          very strong   10 < delta_bic
Numbers are printed in the shortest form that reads back as the same double.

Messages go to standard error. Exit status:
  0  the report or the records were printed, also after the zero BIC warning
  1  a problem with the data or the file
  2  a usage problem: an unknown option, a missing or second FILE, or a bad value
     of -n or --format
)";

std::string WithPlatformLineEnds(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += kLineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

std::optional<OutputFormat> FormatNamed(std::string_view name)
{
    if (name == "report") {
        return OutputFormat::Report;
    }
    if (name == "csv") {
        return OutputFormat::Csv;
    }
    if (name == "tsv") {
        return OutputFormat::Tsv;
    }
    if (name == "json") {
        return OutputFormat::Json;
    }
    return std::nullopt;
}

} // namespace

std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args)
{
    Options options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == kStandardInput || !arg.starts_with('-')) {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
            return options;
        } else if (arg == "--sort") {
            options.byRank = true;
        } else if (arg == "-n" || arg == "--format") {
            if (i + 1 == args.size()) {
                return UsageError{"option " + arg + " needs a value"};
            }
            const std::string& value = args[++i];
            if (arg == "-n") {
                options.countText = value;
            } else if (const auto format = FormatNamed(value)) {
                options.format = *format;
            } else {
                return UsageError{"unknown format '" + value + "' (report, csv, tsv or json)"};
            }
        } else if (arg.starts_with("--format=")) {
            const std::string value = arg.substr(std::string_view("--format=").size());
            const auto format = FormatNamed(value);
            if (!format) {
                return UsageError{"unknown format '" + value + "' (report, csv, tsv or json)"};
            }
            options.format = *format;
        } else if (arg.starts_with("-n")) {
            options.countText = arg.substr(2);
        } else {
            return UsageError{"unknown option '" + arg + "'"};
        }
    }
    if (files.empty()) {
        return UsageError{"missing FILE (\"-\" reads standard input)"};
    }
    if (files.size() > 1) {
        return UsageError{"one FILE only, but also '" + files[1] + "' was given"};
    }
    if (options.byRank && options.format == OutputFormat::Report) {
        // The report keeps the window's file order.
        return UsageError{"--sort needs --format csv, tsv or json"};
    }
    options.file = files.front();
    return options;
}

std::string HelpText()
{
    return WithPlatformLineEnds(kHelp);
}

} // namespace selvane::cli

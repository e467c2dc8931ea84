#include "cli/Options.h"

#include "analysis/AnalysisSteps.h"
#include "analysis/LineEnd.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace selvane::cli {

namespace {

// Written with LF; turned into the platform's line end when printed.
constexpr std::string_view kHelp =
    R"(Usage: selvane-report [-n N] [--strict] [--format FORMAT] [--sort] FILE

Compares candidate models by their Bayesian Information Criterion (BIC) and prints
the report of the Selvane window, or one record per model for scripts.

FILE holds one model per line: the name, a tab or a comma, and the BIC value with a
point as decimal separator. "-" reads standard input; a named pipe or a process
substitution such as <(Rscript fit-models.R) is read like a file.

Without -n:
  - a first line whose BIC field holds no number (blanks before one aside),
    followed by lines whose BIC fields all start with one, is a header
    ("Model,BIC") and is skipped;
  - fields may be quoted as RFC 4180 and R's write.csv write them: the quotes
    are removed, "" inside them reads as ", and a tab or comma inside them is
    part of the field. A field that does not start with a quote is read as is.
  - N is the number of lines after any header up to the last non-blank line; a
    line of only spaces and tabs counts as blank.
With -n, every line is read as the window reads it: no header, no quoting.

The report's Date line: on Windows the short date and the time of the regional
settings, as in the window. On Linux the C library's short date (%x) of LC_ALL,
LC_TIME or LANG and the time as hours:minutes, where the window takes Qt's own
forms, so the two differ: with LANG=C.UTF-8 the window writes
"14 Dec 2026  00:55:02" and selvane-report "12/14/26  00:55".

Options:
  -n N             Read the first N lines of FILE as the N models, as the window
                   reads them. N is a whole number from 2 to 99.
  --strict         Any sign that the models are not what the file meant is an
                   error (exit status 1, nothing printed): the zero BIC warning,
                   fewer lines than -n, a blank line among the models, a BIC field
                   that is not a number (such as NA, 1e+05 or 12abc), a misquoted
                   field. Each is named on standard error with its FILE:LINE.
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
Numbers are printed in the shortest form that reads back as the same double (a
delta_bic of 1.0700000000000216 is 162.52 - 161.45 as computed); round them
where you present them.

Example: a pipeline that stops at a misread file instead of ranking it, with
fit-models.R, the R script among Selvane's examples:
  selvane-report --strict --format csv <(Rscript fit-models.R) > ranked.csv &&
    Rscript -e 'print(read.csv("ranked.csv"))'

Messages go to standard error. Exit status:
  0  the report or the records were printed, also after the zero BIC warning
     (without --strict)
  1  a problem with the data or the file, or a sign of one under --strict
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

// Unlike the window's field, which reads the leading number and cuts a fraction, a
// typed option takes a whole number or nothing: "-n 3abc" is a slip, not a 3.
std::optional<int> ModelCount(std::string_view text)
{
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < kFewestModels ||
        count > kMostModels) {
        return std::nullopt;
    }
    return count;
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

bool TakesValue(std::string_view option)
{
    return option == "-n" || option == "--format";
}

struct OptionArgument {
    std::string_view name;
    std::optional<std::string_view> value; // when attached to the name
};

// An option as its name and, when written in one argument ("--format=csv", "-n3"),
// its value; a value given as the next argument is left to the caller.
OptionArgument SplitOption(std::string_view arg)
{
    constexpr std::string_view kFormatIs = "--format=";
    if (arg.starts_with(kFormatIs)) {
        return {"--format", arg.substr(kFormatIs.size())};
    }
    if (arg.starts_with("-n") && arg.size() > 2) {
        return {"-n", arg.substr(2)};
    }
    return {arg, std::nullopt};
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
            continue;
        }
        OptionArgument option = SplitOption(arg);
        if (TakesValue(option.name) && !option.value) {
            if (i + 1 == args.size()) {
                return UsageError{"option " + arg + " needs a value"};
            }
            option.value = args[++i];
        }
        if (option.name == "--") {
            optionsEnded = true;
        } else if (option.name == "-h" || option.name == "--help") {
            options.help = true;
            return options;
        } else if (option.name == "--sort") {
            options.byRank = true;
        } else if (option.name == "--strict") {
            options.strict = true;
        } else if (option.name == "-n") {
            options.count = ModelCount(*option.value);
            if (!options.count) {
                return UsageError{"-n takes a whole number of models from 2 to 99, not '" +
                                  std::string(*option.value) + "'"};
            }
        } else if (option.name == "--format") {
            const auto format = FormatNamed(*option.value);
            if (!format) {
                return UsageError{"unknown format '" + std::string(*option.value) +
                                  "' (report, csv, tsv or json)"};
            }
            options.format = *format;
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

/*
 * Parses the command line in one pass. Each argument that is not an option, or that is "-", goes
 * to the list of files. Each option is split into its name and any value written with it. Options
 * that take a value get it from the same or the next argument and are checked by TakeValue, and
 * switches are set by TakeSwitch. Given records which kinds of option appeared, so that
 * CheckTogether can check the combinations once every argument is read. HelpText and VersionText
 * print their text with the platform's line ends.
 */
#include "cli/Options.h"

#include "analysis/Version.h"
#include "analysis/run/AnalysisSteps.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/LineEnd.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace selvane::cli {

namespace {

// A screen of usage; the manual page is the long form. Written with LF, printed with the
// platform's line ends.
constexpr std::string_view kHelp =
    R"(Usage: selvane-report [OPTION]... FILE...

Compares candidate models by their Bayesian Information Criterion (BIC). Each FILE
is a table of models' names and BICs as R, spreadsheets and model searches write
it (a header, tabs, commas, semicolons or blanks, decimal commas and quotes are
found and named), an Mplus output or a Stata table; a folder stands for every
.out file under it. Several are read as one table. "-" reads standard input.

Options:
  -n N             read the first N lines (2 to 99) of one FILE exactly as the
                   Selvane window reads them: no header, names cut to 8 characters
  --format FORMAT  report    the window's report (the default)
                   table     an aligned table, with the notes on the data
                   markdown, latex, html   the table for a paper or a page
                   svg       a bar chart of the posterior probabilities
                   csv, tsv, json   one record per model, exact numbers
  --scale SCALE    the evidence labels: raftery (the default, on delta BIC),
                   kass-raftery, jeffreys or lee-wagenmakers
  --level LEVEL    the confidence set's level: 0.95 (the default), 0.99, 90%
  --prior NAME=P   the prior probability of model NAME; repeat it as needed
  --bic-column NAME, --name-column NAME   the header of the BICs' or the
                   names' column, where the table leaves the choice open
  --bic-convention lower-is-better|higher-is-better   lower (the default,
                   -2 log L + k ln n) or higher, as mclust writes its BIC
  --sort           csv, tsv and json by rank, not in the order of FILE
  --methods        print a methods paragraph with its references instead
  --strict         refuse data that may have been misread (exit status 1)
  -h, --help       print this help and exit
  --version        print the version and exit

Exit status: 0 printed, 1 a problem with the data or the file, 2 a usage problem.

Examples, with the sample files among Selvane's examples:
  selvane-report --format table models.txt
  selvane-report --format csv --sort models.txt > ranked.csv
  Rscript fit-models.R | selvane-report --format markdown -

The manual, with every option, record field and scale and what the reader takes:
man selvane-report, or on Windows selvane-report.txt beside selvane-report.exe.
)";

std::string WithPlatformLineEnds(std::string_view text)
{
    // Each LF becomes kLineEnd and every other character is copied as it stands, so a CR already
    // in the text would be kept.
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
    // The digits-only test runs before from_chars because from_chars accepts a leading '-'. So
    // "-3", "+3" and "" fail here, while "07" passes and reads as 7.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // A number too large for int gives result_out_of_range rather than a wrapped value. The end
    // test catches any trailing text that the digit scan let through.
    if (error != std::errc() || end != text.data() + text.size() || count < kFewestModels ||
        count > kMostModels) {
        return std::nullopt;
    }
    return count;
}

// A probability such as 0.95, or a percentage such as 95%.
std::optional<double> Level(std::string_view text)
{
    // For "95%" the sign is stripped, DecimalValue reads 95, and the division gives 0.95. "100%"
    // becomes 1.0, which the strict bounds below refuse.
    const bool percent = text.ends_with('%');
    std::optional<double> value = DecimalValue(percent ? text.substr(0, text.size() - 1) : text);
    if (value && percent) {
        *value /= 100.0;
    }
    // Written as a negated range, so that a NaN from DecimalValue fails as well.
    if (!value || !(*value > 0.0 && *value < 1.0)) {
        return std::nullopt;
    }
    return value;
}

bool TakesValue(std::string_view option)
{
    // This list must match the branches of TakeValue. A name added here without its own branch
    // falls through to TakeReadingValue, which would store its value as the name column.
    return option == "-n" || option == "--format" || option == "--scale" || option == "--level" ||
           option == "--prior" || option == "--bic-column" || option == "--name-column" ||
           option == "--bic-convention";
}

struct OptionArgument {
    std::string_view name;
    std::optional<std::string_view> value; // when attached to the name
};

// An option as its name and, when written in one argument ("--format=csv", "-n3"),
// its value; a value given as the next argument is left to the caller.
OptionArgument SplitOption(std::string_view arg)
{
    // Only long options split at '='. Because the split is at the first '=', "--prior=a=0.5" gives
    // the name "--prior" and the value "a=0.5".
    if (arg.starts_with("--")) {
        const std::size_t equals = arg.find('=');
        if (equals != std::string_view::npos) {
            return {arg.substr(0, equals), arg.substr(equals + 1)};
        }
    }
    // Any argument starting "-n" takes the rest as its value, so "-n=3" yields "=3", which
    // ModelCount then refuses.
    if (arg.starts_with("-n") && arg.size() > 2) {
        return {"-n", arg.substr(2)};
    }
    return {arg, std::nullopt};
}

std::string Keys(const std::vector<std::string_view>& keys)
{
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Joins with commas and an "or" before the last key: {"a","b","c"} gives "a, b or c", two
        // keys give "a or b", and one key stands alone.
        text += i == 0 ? "" : (i + 1 == keys.size() ? " or " : ", ");
        text += keys[i];
    }
    return text;
}

// The options that settle what the careful reader cannot tell from the data.
std::optional<UsageError> TakeReadingValue(Options& options, std::string_view name,
                                           std::string_view value)
{
    const std::string shown(value);
    if (name == "--bic-convention") {
        if (value == "lower-is-better") {
            options.reading.convention = BicConvention::LowerIsBetter;
        } else if (value == "higher-is-better") {
            options.reading.convention = BicConvention::HigherIsBetter;
        } else {
            return UsageError{"unknown convention '" + shown +
                              "' (lower-is-better or higher-is-better)"};
        }
        return std::nullopt;
    }
    // "--bic-column=" arrives here with an empty value, which is refused rather than stored as an
    // empty header.
    if (value.empty()) {
        return UsageError{std::string(name) +
                          " takes the header of a column as the table writes it"};
    }
    (name == "--bic-column" ? options.reading.bicColumn : options.reading.nameColumn) = shown;
    return std::nullopt;
}

std::optional<UsageError> TakeValue(Options& options, std::string_view name, std::string_view value)
{
    const std::string shown(value);
    if (name == "-n") {
        options.count = ModelCount(value);
        if (!options.count) {
            return UsageError{"-n takes a whole number of models from 2 to 99, not '" + shown +
                              "'"};
        }
    } else if (name == "--format") {
        // The default report is represented by an empty format. "report" is not among
        // kTableFormats, so it is put first in the list of keys by hand.
        if (value == "report") {
            options.format.reset();
            return std::nullopt;
        }
        options.format = FormatNamed(value);
        if (!options.format) {
            std::vector<std::string_view> keys = {"report"};
            for (const TableFormat each : kTableFormats) {
                keys.push_back(FormatKey(each));
            }
            return UsageError{"unknown format '" + shown + "' (" + Keys(keys) + ")"};
        }
    } else if (name == "--scale") {
        const std::optional<EvidenceScale> scale = ScaleNamed(value);
        if (!scale) {
            std::vector<std::string_view> keys;
            for (const EvidenceScale each : kEvidenceScales) {
                keys.push_back(Describe(each).key);
            }
            return UsageError{"unknown scale '" + shown + "' (" + Keys(keys) + ")"};
        }
        options.evidence.scale = *scale;
    } else if (name == "--level") {
        const std::optional<double> level = Level(value);
        if (!level) {
            return UsageError{"--level takes a probability between 0 and 1 such as 0.95, or a "
                              "percentage such as 95%, not '" +
                              shown + "'"};
        }
        options.evidence.level = *level;
    } else if (name == "--prior") {
        // The split is at the last '=', so the name may itself hold one: "a=b=0.5" gives the model
        // "a=b" with prior 0.5. A leading '=' leaves an empty name, which is refused. Only the
        // lower bound of the prior is checked here.
        const std::size_t equals = value.rfind('=');
        const std::optional<double> prior = equals == std::string_view::npos
                                                ? std::nullopt
                                                : DecimalValue(value.substr(equals + 1));
        if (equals == 0 || !prior || !(*prior > 0.0)) {
            return UsageError{"--prior takes NAME=P, a model's name and a positive prior "
                              "probability such as m1=0.5, not '" +
                              shown + "'"};
        }
        options.priors.push_back({std::string(value.substr(0, equals)), *prior});
    } else {
        return TakeReadingValue(options, name, value);
    }
    return std::nullopt;
}

} // namespace

namespace {

// What was given beyond the options themselves, for the checks of the whole command.
struct Given {
    // The arguments are kept here until CheckTogether passes, and only then moved into the
    // options.
    std::vector<std::string> files;
    bool format = false;
    bool evidenceOption = false;
    bool readingOption = false;
};

// The checks that concern the options together, once all are read.
std::optional<UsageError> CheckTogether(const Options& options, const Given& given)
{
    // The checks run in this order, and only the first that fails is reported.
    const std::vector<std::string>& files = given.files;
    if (files.empty()) {
        return UsageError{"missing FILE (\"-\" reads standard input)"};
    }
    // Standard input can be consumed only once, so naming "-" twice is refused rather than read as
    // empty the second time.
    if (std::count(files.begin(), files.end(), kStandardInput) > 1) {
        return UsageError{"\"-\" (standard input) can be read only once"};
    }
    if (options.count && files.size() > 1) {
        return UsageError{"-n reads one FILE, as the window does, but also '" + files[1] +
                          "' was given"};
    }
    if (options.count && given.readingOption) {
        return UsageError{"--bic-column, --name-column and --bic-convention change the careful "
                          "reading, not -n's, which reads as the window reads: leave out -n"};
    }
    if (options.methods && given.format) {
        return UsageError{"--methods prints a paragraph instead of a table: leave out --format"};
    }
    // With no format and no --methods, the output is the window's report, which --sort and the
    // evidence options cannot change.
    if (!options.format && !options.methods) {
        // The report keeps the window's file order and has no evidence labels or priors.
        if (options.byRank) {
            return UsageError{"--sort needs --format csv, tsv or json"};
        }
        if (given.evidenceOption) {
            return UsageError{"--scale, --level and --prior change the evidence table, not the "
                              "window's report: add --format table (or another format)"};
        }
    }
    return std::nullopt;
}

// A switch, an option without a value; false for one that is not known.
bool TakeSwitch(Options& options, std::string_view name)
{
    if (name == "-h" || name == "--help") {
        options.help = true;
    } else if (name == "--version") {
        options.version = true;
    } else if (name == "--sort") {
        options.byRank = true;
    } else if (name == "--methods") {
        options.methods = true;
    } else if (name == "--strict") {
        options.strict = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args)
{
    Options options;
    Given given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--", every argument is a file even if it starts with '-'. A lone "-" is always a
        // file, never an option.
        if (optionsEnded || arg == kStandardInput || !arg.starts_with('-')) {
            given.files.push_back(arg);
            continue;
        }
        OptionArgument option = SplitOption(arg);
        if (TakesValue(option.name)) {
            // The next argument is taken as the value even when it starts with '-'. For example,
            // "--bic-column -x" sets the column "-x".
            if (!option.value) {
                if (i + 1 == args.size()) {
                    return UsageError{"option " + arg + " needs a value"};
                }
                option.value = args[++i];
            }
            if (auto error = TakeValue(options, option.name, *option.value)) {
                return *error;
            }
            // The flags are set only after TakeValue has accepted the value, since a refused value
            // returns before this point.
            given.format = given.format || option.name == "--format";
            given.evidenceOption = given.evidenceOption || option.name == "--scale" ||
                                   option.name == "--level" || option.name == "--prior";
            given.readingOption = given.readingOption || option.name == "--bic-column" ||
                                  option.name == "--name-column" ||
                                  option.name == "--bic-convention";
        } else if (option.value) {
            return UsageError{"option " + std::string(option.name) + " takes no value"};
        } else if (option.name == "--") {
            optionsEnded = true;
        } else if (!TakeSwitch(options, option.name)) {
            return UsageError{"unknown option '" + arg + "'"};
        } else if (options.help || options.version) {
            return options;
        }
    }
    if (auto error = CheckTogether(options, given)) {
        return *error;
    }
    options.files = std::move(given.files);
    return options;
}

std::string HelpText()
{
    return WithPlatformLineEnds(kHelp);
}

std::string VersionText()
{
    // The program's name and full version on a single line, ended by the platform's line end.
    return std::string(kProgram) + " " + std::string(version::kFull) + std::string(kLineEnd);
}

} // namespace selvane::cli

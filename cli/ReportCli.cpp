#include "cli/ReportCli.h"

#include "analysis/AnalysisRun.h"
#include "analysis/Report.h"
#include "analysis/TextLines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <istream>
#include <locale>
#include <memory>
#include <numbers>
#include <numeric>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace selvane::cli {

namespace {

constexpr std::string_view kProgram = "selvane-report";
constexpr std::string_view kStandardInput = "-";
constexpr std::size_t kMostModels = 99;
// RFC 4180 ends every record with CR LF, whatever the platform.
constexpr std::string_view kCsvRecordEnd = "\r\n";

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

void WriteMessage(std::ostream& err, std::string_view text)
{
    err << text;
    if (!text.ends_with('\n')) {
        err << kLineEnd;
    }
}

bool IsStandardInput(const std::string& file)
{
    return file == kStandardInput;
}

// The window's run ends silently on a missing file, since its dialog only offers
// existing ones; here the name was typed, so it deserves a message.
bool CheckFileExists(const std::string& file, std::ostream& err)
{
    if (IsStandardInput(file)) {
        return true;
    }
    std::error_code error;
    if (std::filesystem::exists(PathFromUtf8(file), error)) {
        return true;
    }
    // An error here (no permission to search a folder, say) is left to the open,
    // which words it.
    if (error) {
        return true;
    }
    WriteMessage(err, "The file \"" + file + "\" was not found.");
    return false;
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The lines of a data file up to its last non-blank one, read ahead so that N can
// be taken from them; standard input cannot be read twice.
class LeadingLines final : public LineSource {
public:
    // At most kMostModels line heads are kept: a non-blank line past them makes
    // the set too large, and reading stops there.
    // `source` is a StreamLineSource or a FileLineSource: each can tell where its data ends.
    template <typename ReadAheadSource> explicit LeadingLines(ReadAheadSource& source)
    {
        std::size_t count = 0;
        while (!source.AtEnd()) {
            std::string line = source.NextLine();
            ++count;
            if (count <= kMostModels) {
                m_lines.push_back(std::move(line));
            } else if (!IsBlank(line)) {
                m_tooMany = true;
                break;
            }
        }
        if (!m_tooMany) {
            // Asking for the line after the last tells a clean end from one that an
            // input error made.
            source.NextLine();
        }
        while (!m_lines.empty() && IsBlank(m_lines.back())) {
            m_lines.pop_back();
        }
        m_failed = source.ReadFailed();
    }

    std::size_t Count() const { return m_lines.size(); }
    bool TooMany() const { return m_tooMany; }

    std::string NextLine() override
    {
        return m_next < m_lines.size() ? std::move(m_lines[m_next++]) : std::string();
    }
    bool ReadFailed() const override { return m_failed; }

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
    bool m_tooMany = false;
    bool m_failed = false;
};

// The terminal's side of an analysis run: the count and the file come from the
// command line, messages go to standard error and the report area is a string.
class CommandLineHost final : public AnalysisHost {
public:
    // Lines read ahead, if any, take the place of the file when the run opens it.
    CommandLineHost(std::string countText, std::string file, std::unique_ptr<LineSource> lines,
                    Streams streams, const std::function<DateTimeText()>& now)
        : m_countText(std::move(countText)), m_file(std::move(file)), m_lines(std::move(lines)),
          m_streams(streams), m_now(now)
    {
    }

    bool FileChosen() const { return m_fileChosen; }

    std::string CountFieldText() override { return m_countText; }
    void FocusCountField() override {}
    void ShowMessage(const std::string& text) override { WriteMessage(m_streams.err, text); }
    std::optional<std::string> ChooseDataFile() override
    {
        m_fileChosen = true;
        return m_file;
    }
    bool FileExists(const std::string& file) override
    {
        return m_lines || CheckFileExists(file, m_streams.err);
    }
    std::variant<std::unique_ptr<LineSource>, FileProblem>
    OpenTextLines(const std::string& file) override
    {
        if (m_lines) {
            return std::move(m_lines);
        }
        if (IsStandardInput(file)) {
            return std::unique_ptr<LineSource>(std::make_unique<StreamLineSource>(m_streams.in));
        }
        return OpenFileLines(file);
    }
    std::string ShortDateNow() override
    {
        m_moment = m_now();
        return m_moment.date;
    }
    std::string ShortTimeNow() override { return m_moment.time; }
    std::string ResultsText() override { return m_results; }
    void SetResultsText(const std::string& text) override { m_results = text; }
    void ShowResults() override {}
    void SetResultsBold(int, int) override {}

private:
    std::string m_countText;
    std::string m_file;
    std::unique_ptr<LineSource> m_lines;
    Streams m_streams;
    const std::function<DateTimeText()>& m_now;
    DateTimeText m_moment;
    std::string m_results;
    bool m_fileChosen = false;
};

struct CountedData {
    std::string countText;
    std::unique_ptr<LineSource> lines;
};

// Without -n the data itself gives N. Gives nothing, after a message, when the data
// cannot give a valid N.
std::optional<CountedData> CountFromData(const std::string& file, Streams streams)
{
    if (!CheckFileExists(file, streams.err)) {
        return std::nullopt;
    }
    std::unique_ptr<LeadingLines> lines;
    if (IsStandardInput(file)) {
        StreamLineSource source(streams.in);
        lines = std::make_unique<LeadingLines>(source);
    } else {
        // The window's opener, for the same checks and wording.
        auto opened = OpenDataFile(file);
        if (const auto* problem = std::get_if<FileProblem>(&opened)) {
            WriteMessage(streams.err, problem->message);
            return std::nullopt;
        }
        lines = std::make_unique<LeadingLines>(*std::get<std::unique_ptr<FileLineSource>>(opened));
    }
    const std::string shownName =
        IsStandardInput(file) ? std::string("Standard input") : "The file \"" + file + "\"";
    std::size_t count = lines->Count();
    if (lines->ReadFailed()) {
        // The run reports the failed read in the window's words; any valid count
        // lets it get that far.
        count = std::clamp<std::size_t>(count, 2, kMostModels);
    } else if (lines->TooMany()) {
        WriteMessage(streams.err, shownName + " holds more than 99 models. Give their number with "
                                              "-n N to read only the first N lines.");
        return std::nullopt;
    } else if (count < 2) {
        WriteMessage(streams.err, shownName + " holds " + std::to_string(count) +
                                      (count == 1 ? " model" : " models") +
                                      "; a set needs 2 to 99 models.");
        return std::nullopt;
    }
    return CountedData{std::to_string(count), std::move(lines)};
}

std::string ShortestText(double value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// R's read.csv and Python's float() both read these.
std::string DelimitedNumber(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Inf" : "-Inf";
    }
    return ShortestText(value);
}

// JSON has no infinity; null says "no number" where 1e999 would be read as the
// largest double by some readers.
std::string JsonNumber(double value)
{
    return std::isfinite(value) ? ShortestText(value) : std::string("null");
}

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string TsvField(std::string_view text)
{
    std::string field(text);
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        ' ');
    return field;
}

std::string JsonString(std::string_view text)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

struct Row {
    int rank = 0;
    std::string name;
    double bic = 0.0;
    double deltaBic = 0.0;
    double posterior = 0.0;
    double bayesFactor = 0.0;
    double log10BayesFactor = 0.0;
    double cumulativePosterior = 0.0;
    std::string_view evidence;
};

constexpr std::array<std::string_view, 9> kFieldNames = {"rank",
                                                         "name",
                                                         "bic",
                                                         "delta_bic",
                                                         "posterior",
                                                         "bayes_factor",
                                                         "log10_bayes_factor",
                                                         "cumulative_posterior",
                                                         "evidence"};

std::vector<Row> BuildRows(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                           bool byRank)
{
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&records](std::size_t a, std::size_t b) {
        return records[a].bic < records[b].bic;
    });

    std::vector<Row> rows(records.size());
    double cumulative = 0.0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        cumulative += result.posterior[i];
        rows[i] = Row{static_cast<int>(k + 1), records[i].name, records[i].bic, result.deltaBic[i],
                      result.posterior[i], result.bayesFactor[i],
                      // From ΔBIC, not from the Bayes factor, which overflows long before.
                      result.deltaBic[i] / (2.0 * std::numbers::ln10), cumulative,
                      EvidenceGrade(result.deltaBic[i])};
    }
    if (byRank) {
        std::vector<Row> ranked(rows.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            ranked[k] = std::move(rows[order[k]]);
        }
        return ranked;
    }
    return rows;
}

std::string Delimited(const std::vector<Row>& rows, char separator, std::string_view recordEnd,
                      std::string (*textField)(std::string_view))
{
    std::string text;
    const auto record = [&](const std::vector<std::string>& fields) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (f > 0) {
                text += separator;
            }
            text += fields[f];
        }
        text += recordEnd;
    };
    record(std::vector<std::string>(kFieldNames.begin(), kFieldNames.end()));
    for (const Row& row : rows) {
        record({std::to_string(row.rank), textField(row.name), DelimitedNumber(row.bic),
                DelimitedNumber(row.deltaBic), DelimitedNumber(row.posterior),
                DelimitedNumber(row.bayesFactor), DelimitedNumber(row.log10BayesFactor),
                DelimitedNumber(row.cumulativePosterior), textField(row.evidence)});
    }
    return text;
}

std::string Json(const std::vector<Row>& rows)
{
    std::string text = "[";
    text += kLineEnd;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const std::array<std::string, 9> values = {std::to_string(row.rank),
                                                   JsonString(row.name),
                                                   JsonNumber(row.bic),
                                                   JsonNumber(row.deltaBic),
                                                   JsonNumber(row.posterior),
                                                   JsonNumber(row.bayesFactor),
                                                   JsonNumber(row.log10BayesFactor),
                                                   JsonNumber(row.cumulativePosterior),
                                                   JsonString(row.evidence)};
        text += "  {";
        for (std::size_t f = 0; f < values.size(); ++f) {
            if (f > 0) {
                text += ", ";
            }
            text += JsonString(kFieldNames[f]);
            text += ": ";
            text += values[f];
        }
        text += r + 1 < rows.size() ? "}," : "}";
        text += kLineEnd;
    }
    text += "]";
    text += kLineEnd;
    return text;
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

DateTimeText LocalDateTimeNow()
{
    std::locale locale = std::locale::classic();
    try {
        locale = std::locale("");
    } catch (const std::runtime_error&) {
        // A locale named in the environment but not installed: keep the classic one.
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::ostringstream date;
    date.imbue(locale);
    date << std::put_time(&local, "%x");
    std::ostringstream time;
    time.imbue(locale);
    time << std::put_time(&local, "%H:%M");
    return {date.str(), time.str()};
}

std::string_view EvidenceGrade(double deltaBic)
{
    if (deltaBic <= 2.0) {
        return "weak";
    }
    if (deltaBic <= 6.0) {
        return "positive";
    }
    if (deltaBic <= 10.0) {
        return "strong";
    }
    return "very strong";
}

std::string FormatRecords(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                          OutputFormat format, bool byRank)
{
    const std::vector<Row> rows = BuildRows(records, result, byRank);
    switch (format) {
    case OutputFormat::Csv:
        return Delimited(rows, ',', kCsvRecordEnd, CsvField);
    case OutputFormat::Tsv:
        return Delimited(rows, '\t', kLineEnd, TsvField);
    case OutputFormat::Json:
        return Json(rows);
    case OutputFormat::Report:
        break;
    }
    return {};
}

int RunReport(const Options& options, Streams streams, const std::function<DateTimeText()>& now)
{
    std::string countText = options.countText.value_or("");
    std::unique_ptr<LineSource> lines;
    if (!options.countText) {
        auto counted = CountFromData(options.file, streams);
        if (!counted) {
            return kExitDataProblem;
        }
        countText = std::move(counted->countText);
        lines = std::move(counted->lines);
    }
    CommandLineHost host(countText, options.file, std::move(lines), streams, now);
    const std::optional<RunOutcome> outcome = RunAnalysis(host);
    if (!outcome) {
        // Before the file is chosen only the count can fail, and that came from -n.
        return host.FileChosen() ? kExitDataProblem : kExitUsage;
    }
    if (options.format == OutputFormat::Report) {
        AppendReport(host, *outcome);
        streams.out << host.ResultsText();
    } else {
        streams.out << FormatRecords(outcome->records, outcome->result, options.format,
                                     options.byRank);
    }
    return kExitReport;
}

int Main(const std::vector<std::string>& args, Streams streams,
         const std::function<DateTimeText()>& now)
{
    const auto parsed = ParseArguments(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        streams.err << kProgram << ": " << usage->message << kLineEnd << "Try '" << kProgram
                    << " --help' for more information." << kLineEnd;
        return kExitUsage;
    }
    const Options& options = std::get<Options>(parsed);
    int status = kExitReport;
    if (options.help) {
        streams.out << HelpText();
    } else {
        status = RunReport(options, streams, now);
    }
    // A full disk or a closed pipe must not pass for a printed report.
    streams.out.flush();
    if (!streams.out) {
        WriteMessage(streams.err, std::string(kProgram) + ": the output could not be written.");
        return kExitDataProblem;
    }
    return status;
}

} // namespace selvane::cli

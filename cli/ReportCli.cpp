#include "cli/ReportCli.h"

#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/run/AnalysisSteps.h"
#include "analysis/run/Report.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/Utf8.h"
#include "cli/DataInput.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string_view>

namespace selvane::cli {

namespace {

constexpr std::size_t kReportNameLength = 8;

void WriteMessage(std::ostream& err, std::string_view text)
{
    err << text;
    if (!text.ends_with('\n')) {
        err << kLineEnd;
    }
}

// Where a note or a problem lies, as compilers name a place: FILE:LINE.
std::string Placed(const std::string& file, std::size_t line, std::string_view text,
                   std::string_view kind = {})
{
    std::string placed = file + ":";
    if (line > 0) {
        placed += std::to_string(line) + ":";
    }
    placed += " ";
    placed += kind;
    return placed += text;
}

// What the command line named, for the report's File line and messages about the whole.
std::string Named(const Options& options)
{
    std::string named;
    for (const std::string& file : options.files) {
        named += named.empty() ? file : ", " + file;
    }
    return named;
}

// The place of a note or problem: its own file where it names one, else the one FILE.
template <typename Found>
std::string PlacedFound(const Options& options, const Found& found, std::string_view kind = {})
{
    if (!found.file.empty()) {
        return Placed(found.file, found.line, found.text, kind);
    }
    if (options.files.size() == 1 || options.count) {
        return Placed(options.files.front(), found.line, found.text, kind);
    }
    return std::string(kProgram) + ": " + std::string(kind) + found.text;
}

// The models as the window's statistics and layout take them: the layout has room for 8
// characters of a name.
std::vector<ModelRecord> WindowRecords(const std::vector<ModelRow>& models)
{
    std::vector<ModelRecord> records;
    records.reserve(models.size());
    for (const ModelRow& model : models) {
        records.push_back({std::string(FirstCodePoints(model.name, kReportNameLength)), model.bic});
    }
    return records;
}

int PrintReport(const Options& options, const std::vector<ModelRecord>& records,
                const StepResult<Comparison>& compared, Streams streams,
                const std::function<DateTimeText()>& now)
{
    if (const auto* problem = std::get_if<RunProblem>(&compared)) {
        WriteMessage(streams.err, problem->message);
        return kExitDataProblem;
    }
    const Comparison& comparison = std::get<Comparison>(compared);
    const DateTimeText moment = now();
    const ReportText report =
        BuildReport(records, comparison.result, Named(options), moment.date, moment.time);
    streams.out << report.body << report.closing;
    return kExitReport;
}

// The window's zero-BIC warning where the window would show it, with -n. Under --strict
// only a BIC of exactly 0 counts: a negative BIC is a legitimate value.
bool WarnLikeWindow(const Options& options, const std::vector<ModelRow>& models,
                    const StepResult<Comparison>& compared, std::ostream& err)
{
    const auto* comparison = std::get_if<Comparison>(&compared);
    if (comparison == nullptr || !comparison->note) {
        return true;
    }
    if (!options.strict) {
        WriteMessage(err, *comparison->note);
        return true;
    }
    const bool zero = std::any_of(models.begin(), models.end(),
                                  [](const ModelRow& model) { return model.bic == 0.0; });
    if (zero) {
        WriteMessage(err, *comparison->note);
    }
    return !zero;
}

} // namespace

namespace {

// The reading's problems, or under --strict its doubts, as messages; true where they stop
// the run.
bool StopsOnReading(const Options& options, const ModelTable& table, std::ostream& err)
{
    if (!table.Usable()) {
        for (const ReadProblem& problem : table.problems) {
            // A problem of no file and no line names its place in its own words, as a file
            // that cannot be opened does.
            WriteMessage(err, problem.file.empty() && problem.line == 0
                                  ? problem.text
                                  : PlacedFound(options, problem));
        }
        return true;
    }
    bool doubted = false;
    for (const ReadNote& note : table.notes) {
        if (options.strict && note.doubt) {
            WriteMessage(err, PlacedFound(options, note));
            doubted = true;
        }
    }
    if (doubted) {
        return true;
    }
    // The table prints the notes under itself; elsewhere those that are not routine go with
    // the messages. Read as the window reads, the notes are doubts that only --strict prints.
    const bool notesInTable = options.format == TableFormat::Text && !options.methods;
    if (!options.count && !notesInTable) {
        for (const ReadNote& note : table.notes) {
            if (!note.routine) {
                WriteMessage(err, PlacedFound(options, note, "note: "));
            }
        }
    }
    return false;
}

// The evidence table of the models read, with the priors of --prior, in the form asked for.
int PrintEvidence(const Options& options, ModelTable table, Streams streams)
{
    auto priors = ResolvePriors(table.models, table.priors, options.priors, "--prior");
    if (const auto* problem = std::get_if<std::string>(&priors)) {
        WriteMessage(streams.err, std::string(kProgram) + ": " + *problem);
        return kExitDataProblem;
    }
    auto computed =
        EvidenceTable::Compute(std::make_shared<const ModelTable>(std::move(table)),
                               std::get<PriorWeights>(std::move(priors)), options.evidence);
    if (const auto* problem = std::get_if<std::string>(&computed)) {
        WriteMessage(streams.err, Named(options) + ": " + *problem);
        return kExitDataProblem;
    }
    const EvidenceTable& evidence = std::get<EvidenceTable>(computed);
    if (options.methods) {
        streams.out << MethodsText(evidence);
    } else {
        WriteEvidence(streams.out, evidence, *options.format,
                      {options.byRank, options.count ? std::span<const ReadNote>()
                                                     : std::span(evidence.Models().notes)});
    }
    return kExitReport;
}

} // namespace

int RunReport(const Options& options, Streams streams, const std::function<DateTimeText()>& now)
{
    auto input = LoadModels(options, streams.in);
    if (const auto* problem = std::get_if<InputProblem>(&input)) {
        WriteMessage(streams.err, problem->message);
        return kExitDataProblem;
    }
    ModelTable& table = std::get<ModelTable>(input);
    if (StopsOnReading(options, table, streams.err)) {
        return kExitDataProblem;
    }
    const bool likeWindow = options.count.has_value();
    const bool report = !options.format && !options.methods;
    if (likeWindow || report) {
        // The window's records and their comparison, for its warning and its report.
        const std::vector<ModelRecord> records = WindowRecords(table.models);
        const StepResult<Comparison> compared = CompareRecords(records);
        if (likeWindow && !WarnLikeWindow(options, table.models, compared, streams.err)) {
            return kExitDataProblem;
        }
        if (report) {
            return PrintReport(options, records, compared, streams, now);
        }
    }
    return PrintEvidence(options, std::move(table), streams);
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
    } else if (options.version) {
        streams.out << VersionText();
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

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
std::string Placed(const std::string& file, const ReadNote& note, std::string_view kind = {})
{
    std::string text = file + ":";
    if (note.line > 0) {
        text += std::to_string(note.line) + ":";
    }
    text += " ";
    text += kind;
    return text + note.text;
}

// The priors of --prior on the models they name. Where some models are not named and
// the data gives no priors, the named ones are probabilities and the others share the
// rest equally; otherwise every model has a prior, and they are normalised later.
std::optional<std::string> ApplyPriors(const Options& options, ModelTable& table)
{
    if (options.priors.empty()) {
        return std::nullopt;
    }
    const std::vector<ModelEntry>& models = table.models;
    const bool fromData = !table.priors.empty();
    std::vector<double> priors = fromData ? table.priors : std::vector<double>(models.size());
    std::vector<bool> named(models.size(), false);
    double namedSum = 0.0;
    for (const auto& [name, prior] : options.priors) {
        std::size_t matches = 0;
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (models[i].name == name) {
                ++matches;
                if (!named[i]) {
                    namedSum += prior;
                }
                named[i] = true;
                priors[i] = prior;
            }
        }
        if (matches != 1) {
            return "--prior names \"" + name + "\", " +
                   (matches == 0 ? std::string("but no model has that name.")
                                 : "which " + std::to_string(matches) +
                                       " models have: give the models different names.");
        }
    }
    const auto unnamed = static_cast<std::size_t>(std::count(named.begin(), named.end(), false));
    if (unnamed > 0 && !fromData) {
        if (!(namedSum < 1.0)) {
            return "the priors given with --prior add up to " + std::to_string(namedSum) +
                   ", which leaves nothing for the " + std::to_string(unnamed) +
                   " models not named: give priors below 1 in all, or one for every model.";
        }
        const double share = (1.0 - namedSum) / static_cast<double>(unnamed);
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (!named[i]) {
                priors[i] = share;
            }
        }
    }
    table.priors = std::move(priors);
    return std::nullopt;
}

// The models as the window's statistics and layout take them: the layout has room for 8
// characters of a name.
std::vector<ModelRecord> WindowRecords(const std::vector<ModelEntry>& models)
{
    std::vector<ModelRecord> records;
    records.reserve(models.size());
    for (const ModelEntry& model : models) {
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
        BuildReport(records, comparison.result, options.file, moment.date, moment.time);
    streams.out << report.body << report.closing;
    return kExitReport;
}

// The window's zero-BIC warning where the window would show it, with -n. Under --strict
// only a BIC of exactly 0 counts: a negative BIC is a legitimate value.
bool WarnLikeWindow(const Options& options, const std::vector<ModelEntry>& models,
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
                                  [](const ModelEntry& model) { return model.bic == 0.0; });
    if (zero) {
        WriteMessage(err, *comparison->note);
    }
    return !zero;
}

} // namespace

int RunReport(const Options& options, Streams streams, const std::function<DateTimeText()>& now)
{
    auto input = ReadModels(options, streams.in);
    if (const auto* problem = std::get_if<InputProblem>(&input)) {
        WriteMessage(streams.err, problem->message);
        return kExitDataProblem;
    }
    ModelTable& table = std::get<ModelTable>(input);
    if (!table.Usable()) {
        for (const ReadNote& problem : table.problems) {
            WriteMessage(streams.err, Placed(options.file, problem));
        }
        return kExitDataProblem;
    }
    if (options.strict) {
        bool doubted = false;
        for (const ReadNote& note : table.notes) {
            if (note.doubt) {
                WriteMessage(streams.err, Placed(options.file, note));
                doubted = true;
            }
        }
        if (doubted) {
            return kExitDataProblem;
        }
    }
    const bool likeWindow = options.count.has_value();
    // The table prints the notes under itself; elsewhere those that are not routine go with
    // the messages. Read as the window reads, the notes are doubts that only --strict prints.
    const bool notesInTable = options.format == TableFormat::Text && !options.methods;
    if (!likeWindow && !notesInTable) {
        for (const ReadNote& note : table.notes) {
            if (!note.routine) {
                WriteMessage(streams.err, Placed(options.file, note, "note: "));
            }
        }
    }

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
    if (const auto problem = ApplyPriors(options, table)) {
        WriteMessage(streams.err, std::string(kProgram) + ": " + *problem);
        return kExitDataProblem;
    }
    auto computed = EvidenceTable::Compute(table, options.evidence);
    if (const auto* problem = std::get_if<std::string>(&computed)) {
        WriteMessage(streams.err, options.file + ": " + *problem);
        return kExitDataProblem;
    }
    const EvidenceTable& evidence = std::get<EvidenceTable>(computed);
    if (options.methods) {
        streams.out << MethodsText(evidence);
    } else {
        WriteEvidence(streams.out, evidence, *options.format,
                      {options.byRank, likeWindow ? std::span<const ReadNote>() : table.notes});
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

#include "cli/ReportCli.h"

#include "analysis/AnalysisSteps.h"
#include "analysis/LineEnd.h"
#include "analysis/Report.h"
#include "cli/DataInput.h"
#include "cli/Records.h"

#include <istream>
#include <ostream>
#include <string_view>

namespace selvane::cli {

namespace {

void WriteMessage(std::ostream& err, std::string_view text)
{
    err << text;
    if (!text.ends_with('\n')) {
        err << kLineEnd;
    }
}

} // namespace

int RunReport(const Options& options, Streams streams, const std::function<DateTimeText()>& now)
{
    const auto input = ReadModels(options, streams.in);
    if (const auto* problem = std::get_if<InputProblem>(&input)) {
        WriteMessage(streams.err, problem->message);
        return kExitDataProblem;
    }
    const auto& [records, doubts] = std::get<ModelData>(input);
    if (options.strict && !doubts.empty()) {
        for (const std::string& doubt : doubts) {
            WriteMessage(streams.err, doubt);
        }
        return kExitDataProblem;
    }

    const StepResult<Comparison> compared = CompareRecords(records);
    if (const auto* problem = std::get_if<RunProblem>(&compared)) {
        WriteMessage(streams.err, problem->message);
        return kExitDataProblem;
    }
    const Comparison& comparison = std::get<Comparison>(compared);
    if (comparison.note) {
        WriteMessage(streams.err, *comparison.note);
        if (options.strict) {
            return kExitDataProblem;
        }
    }

    if (options.format == OutputFormat::Report) {
        const DateTimeText moment = now();
        const ReportText report =
            BuildReport(records, comparison.result, options.file, moment.date, moment.time);
        streams.out << report.body << report.closing;
    } else {
        streams.out << FormatRecords(records, comparison.result, options.format, options.byRank);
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

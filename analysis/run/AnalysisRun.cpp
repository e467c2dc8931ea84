#include "analysis/run/AnalysisRun.h"

#include "analysis/run/AnalysisSteps.h"
#include "analysis/run/Report.h"

#include <utility>

namespace selvane {

namespace {

// Every message of a run hands the focus back to the count field after it.
void ShowAndFocus(AnalysisHost& host, const std::string& message)
{
    host.ShowMessage(message);
    host.FocusCountField();
}

// Reads the chosen file through the host. The file is closed when this returns, so
// before any message is shown.
// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
StepResult<std::vector<ModelRecord>> ReadChosenFile(AnalysisHost& host, const std::string& file,
                                                    int count)
{
    OpenedLines opened = host.OpenTextLines(file);
    if (auto* problem = std::get_if<FileProblem>(&opened)) {
        return RunProblem{std::move(problem->message)};
    }
    return LoadRecords(*std::get<std::unique_ptr<StreamLineSource>>(opened), count, file);
}

} // namespace

std::optional<RunOutcome> RunAnalysis(AnalysisHost& host)
{
    const StepResult<int> count = ParseModelCount(host.CountFieldText());
    if (const auto* problem = std::get_if<RunProblem>(&count)) {
        ShowAndFocus(host, problem->message);
        return std::nullopt;
    }

    const std::optional<std::string> file = host.ChooseDataFile();
    if (!file || !host.FileExists(*file)) {
        return std::nullopt;
    }

    StepResult<std::vector<ModelRecord>> read = ReadChosenFile(host, *file, std::get<int>(count));
    if (const auto* problem = std::get_if<RunProblem>(&read)) {
        ShowAndFocus(host, problem->message);
        return std::nullopt;
    }
    auto& records = std::get<std::vector<ModelRecord>>(read);

    StepResult<Comparison> compared = CompareRecords(records);
    if (const auto* problem = std::get_if<RunProblem>(&compared)) {
        ShowAndFocus(host, problem->message);
        return std::nullopt;
    }
    auto& comparison = std::get<Comparison>(compared);
    if (comparison.note) {
        ShowAndFocus(host, *comparison.note);
    }
    return RunOutcome{std::move(records), std::move(comparison.result), *file};
}

std::optional<RunOutcome> RunAndReport(AnalysisHost& host)
{
    std::optional<RunOutcome> outcome = RunAnalysis(host);
    if (outcome) {
        AppendReport(host, *outcome);
    }
    return outcome;
}

} // namespace selvane

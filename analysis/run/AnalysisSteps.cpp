/*
 * Runs the three checks of an analysis run, each turning its failure into a RunProblem whose
 * message the user sees as it stands. The count field's text becomes a count in 2..99, the lines
 * become records unless a read error cut them short, and the records become a comparison unless no
 * model can be the best. A zero-BIC warning travels as a note rather than a problem, so the run
 * goes on after it.
 */
#include "analysis/run/AnalysisSteps.h"

#include "analysis/text/LineEnd.h"
#include "analysis/text/TextLines.h"

#include <utility>

namespace selvane {

StepResult<int> ParseModelCount(std::string_view countText)
{
    if (countText.empty()) {
        return RunProblem{"Please enter the number of models in the set (2-99)." +
                          std::string(kLineEnd)};
    }
    // A blank is not empty: it reads as no number, so it gets the range message.
    const double count = LeadingNumber(countText);
    if (count < kFewestModels || count > kMostModels) {
        return RunProblem{"Please enter a valid number of models in the set (2-99)." +
                          std::string(kLineEnd)};
    }
    // The range check above keeps the value within int, and the cast truncates it: "12.7" gives
    // 12.
    return static_cast<int>(count);
}

StepResult<std::vector<ModelRecord>> LoadRecords(LineSource& lines, int count,
                                                 std::string_view fileName)
{
    std::vector<ModelRecord> records = ReadModelFile(lines, count);
    // Asked only after all `count` lines were requested, so an error anywhere among them is seen;
    // the records read are then dropped whole.
    if (std::optional<FileProblem> problem = CutShortProblem(lines, fileName)) {
        return RunProblem{std::move(problem->message)};
    }
    return records;
}

StepResult<Comparison> CompareRecords(const std::vector<ModelRecord>& records)
{
    Comparison comparison{CompareModels(records), std::nullopt};
    // Not found when there are no records or no BIC lies below kNoBicBelow.
    if (!comparison.result.found) {
        return RunProblem{"Sorry, can't find low BIC value. Check the data."};
    }
    if (comparison.result.zeroWarning) {
        comparison.note = "BIC value of zero. Results are probably invalid. Check the data.";
    }
    return comparison;
}

} // namespace selvane

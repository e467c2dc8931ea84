/*
 * Reads the number of models from the host's count field, asks for a data file, reads that many
 * model records from it and compares them by BIC, returning the records, the result and the file
 * path, or nothing. The count is checked before any file is chosen. Each failure except a
 * cancelled or missing file shows a message and puts focus back on the count field. The file is
 * closed before the comparison and its messages. A zero warning is shown but still returns an
 * outcome.
 */
#include "analysis/AnalysisRun.h"

#include "analysis/Report.h"

namespace selvane {

namespace {

// Inclusive bounds on the count as read, before truncation.
constexpr double kFewestModels = 2.0;
constexpr double kMostModels = 99.0;

} // namespace

std::optional<RunOutcome> RunAnalysis(AnalysisHost& host)
{
    const std::string countText = host.CountFieldText();
    if (countText.empty()) {
        host.ShowMessage("Please enter the number of models in the set (2-99)." +
                         std::string(kLineEnd));
        host.FocusCountField();
        return std::nullopt;
    }
    // LeadingNumber reads only a leading [+-]digits[.digits], so text such as "abc" gives 0 and
    // fails the lower bound, and "100x" gives 100 and fails the upper.
    const double count = LeadingNumber(countText);
    if (count < kFewestModels || count > kMostModels) {
        host.ShowMessage("Please enter a valid number of models in the set (2-99)." +
                         std::string(kLineEnd));
        host.FocusCountField();
        return std::nullopt;
    }
    // Truncates toward zero: "5.9" passes the bounds and gives 5 models.
    const int modelCount = static_cast<int>(count);

    const std::optional<std::string> file = host.ChooseDataFile();
    // A cancelled choice or a vanished file ends the run without a message.
    if (!file || !host.FileExists(*file)) {
        return std::nullopt;
    }

    std::vector<ModelRecord> records;
    {
        auto opened = host.OpenTextLines(*file);
        if (auto* problem = std::get_if<FileProblem>(&opened)) {
            host.ShowMessage(problem->message);
            host.FocusCountField();
            return std::nullopt;
        }
        LineSource& lines = *std::get<std::unique_ptr<LineSource>>(opened);
        records = ReadModelFile(lines, modelCount);
        // Records made from part of a file would look like a valid analysis.
        if (lines.ReadFailed()) {
            host.ShowMessage("The file \"" + *file + "\" could not be read to the end.");
            host.FocusCountField();
            return std::nullopt;
        }
    } // the file closes here, before any later message

    // No best is found when every BIC is at or above kNoBicBelow.
    AnalysisResult result = CompareModels(records);
    if (!result.found) {
        host.ShowMessage("Sorry, can't find low BIC value. Check the data.");
        host.FocusCountField();
        return std::nullopt;
    }
    if (result.zeroWarning) {
        host.ShowMessage("BIC value of zero. Results are probably invalid. Check the data.");
        host.FocusCountField();
    }
    return RunOutcome{std::move(records), std::move(result), *file};
}

} // namespace selvane

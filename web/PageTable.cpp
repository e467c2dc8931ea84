#include "web/PageTable.h"

#include "analysis/evidence/Workbench.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/ReadingDifferences.h"
#include "analysis/reading/TableReader.h"
#include "analysis/run/AnalysisSteps.h"
#include "analysis/text/TextLines.h"
#include "web/PageFile.h"

#include <utility>
#include <variant>

namespace selvane::web {

std::vector<std::string> LoadPageTable(Workbench& bench, const TableRequest& request)
{
    if (request.folder) {
        return {FolderProblem(*request.folder).message};
    }
    const StepResult<int> count = ParseModelCount(request.countText);
    const int* reported = std::get_if<int>(&count);
    ReadOptions options;
    if (reported != nullptr) {
        options.expectedCount = static_cast<std::size_t>(*reported);
    }
    ModelTable table;
    {
        PageFileStream stream;
        StreamLineSource lines(stream);
        table = ReadCarefully(lines, options);
    }
    if (!table.Usable()) {
        std::vector<std::string> problems;
        for (const ReadProblem& problem : table.problems) {
            problems.push_back(NoteLine({.line = problem.line, .text = problem.text}));
        }
        return problems;
    }
    std::vector<ReadingDifference> differences;
    if (reported != nullptr) {
        // The first N lines again, as the report read them: the careful reader read them
        // all before, so this costs no more than it did.
        PageFileStream stream;
        StreamLineSource lines(stream);
        const ModelTable asReported = ReadAsWindow(lines, *reported);
        if (!lines.ReadFailed()) {
            differences = CompareReadings(asReported, table);
        }
    }
    if (std::optional<std::string> problem = bench.Load(std::move(table), std::move(differences))) {
        return {std::move(*problem)};
    }
    return {};
}

} // namespace selvane::web

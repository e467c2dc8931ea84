#include "cli/DataInput.h"

#include "analysis/reading/TableReader.h"
#include "analysis/text/TextLines.h"

#include <memory>
#include <optional>
#include <utility>

namespace selvane::cli {

std::variant<ModelTable, InputProblem> LoadModels(const Options& options, std::istream& in)
{
    // A pipe is opened too: on the command line it was named on purpose, as "<(command)"
    // names one.
    std::unique_ptr<StreamLineSource> opened;
    if (options.file != kStandardInput) {
        OpenedLines file = OpenDataFile(options.file, FileKinds::RegularOrPipe);
        if (auto* problem = std::get_if<FileProblem>(&file)) {
            return InputProblem{std::move(problem->message)};
        }
        opened = std::move(std::get<std::unique_ptr<StreamLineSource>>(file));
    }
    StreamLineSource standardInput(in);
    StreamLineSource& lines = opened ? *opened : standardInput;

    if (!options.count) {
        return ReadCarefully(lines);
    }
    ModelTable table = ReadAsWindow(lines, *options.count);
    // Records made from part of a file would look like a valid analysis.
    if (std::optional<FileProblem> problem = CutShortProblem(lines, options.file)) {
        return InputProblem{std::move(problem->message)};
    }
    return table;
}

} // namespace selvane::cli

#include "cli/DataInput.h"

#include "analysis/reading/TableReader.h"
#include "analysis/text/TextLines.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace selvane::cli {

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.generic_u8string();
    return {text.begin(), text.end()};
}

// Every .out file under `folder`, in natural order; a problem where the search fails, since
// an output left out would change every posterior.
std::variant<std::vector<std::string>, InputProblem> OutputsUnder(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    fs::recursive_directory_iterator walk(PathFromUtf8(folder), error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        std::error_code kindError;
        if (walk->is_regular_file(kindError) && NamesMplusOutput(Utf8(walk->path().filename()))) {
            found.push_back(Utf8(walk->path()));
        }
    }
    if (error || found.empty()) {
        return InputProblem{FolderProblem(folder, error ? std::optional(error.message())
                                                        : std::optional<std::string>())};
    }
    // The paths are generic, '/' between folders, as NaturallyBefore takes them.
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return NaturallyBefore(a, b); });
    return found;
}

} // namespace

std::variant<std::vector<NamedSource>, InputProblem>
SourceNames(const std::vector<std::string>& named)
{
    std::vector<NamedSource> sources;
    for (const std::string& name : named) {
        std::error_code error;
        if (name == kStandardInput || !fs::is_directory(PathFromUtf8(name), error)) {
            sources.push_back({name});
            continue;
        }
        auto outputs = OutputsUnder(name);
        if (auto* problem = std::get_if<InputProblem>(&outputs)) {
            return std::move(*problem);
        }
        for (std::string& found : std::get<std::vector<std::string>>(outputs)) {
            sources.push_back({std::move(found), SourceFormat::MplusOutput});
        }
    }
    return sources;
}

std::variant<ModelTable, InputProblem> LoadModels(const Options& options, std::istream& in)
{
    // A pipe is opened too: on the command line it was named on purpose, as "<(command)"
    // names one.
    const auto open = [&in](const std::string& name) -> OpenedLines {
        if (name == kStandardInput) {
            return std::make_unique<StreamLineSource>(in);
        }
        return OpenDataFile(name, FileKinds::RegularOrPipe);
    };
    if (!options.count) {
        auto names = SourceNames(options.files);
        if (auto* problem = std::get_if<InputProblem>(&names)) {
            return std::move(*problem);
        }
        return ReadSources(std::get<std::vector<NamedSource>>(names), open, options.reading);
    }
    const std::string& file = options.files.front();
    OpenedLines opened = open(file);
    if (auto* problem = std::get_if<FileProblem>(&opened)) {
        return InputProblem{std::move(problem->message)};
    }
    StreamLineSource& lines = *std::get<std::unique_ptr<StreamLineSource>>(opened);
    ModelTable table = ReadAsWindow(lines, *options.count);
    // Records made from part of a file would look like a valid analysis.
    if (std::optional<FileProblem> problem = CutShortProblem(lines, file)) {
        return InputProblem{std::move(problem->message)};
    }
    return table;
}

} // namespace selvane::cli

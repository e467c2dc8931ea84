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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One folder or file name against another, runs of digits by their value.
int CompareNaturally(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t aStart = i;
            const std::size_t bStart = j;
            while (i < a.size() && IsDigit(a[i])) {
                ++i;
            }
            while (j < b.size() && IsDigit(b[j])) {
                ++j;
            }
            std::string_view x = a.substr(aStart, i - aStart);
            std::string_view y = b.substr(bStart, j - bStart);
            x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
            y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
            if (x.size() != y.size()) {
                return x.size() < y.size() ? -1 : 1;
            }
            if (const int order = x.compare(y); order != 0) {
                return order;
            }
        } else if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        } else {
            ++i;
            ++j;
        }
    }
    return (i < a.size()) - (j < b.size());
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
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return NaturallyBefore(a, b); });
    return found;
}

} // namespace

bool NaturallyBefore(std::string_view a, std::string_view b)
{
    const fs::path x = PathFromUtf8(std::string(a));
    const fs::path y = PathFromUtf8(std::string(b));
    auto i = x.begin();
    auto j = y.begin();
    for (; i != x.end() && j != y.end(); ++i, ++j) {
        if (const int order = CompareNaturally(Utf8(*i), Utf8(*j)); order != 0) {
            return order < 0;
        }
    }
    if ((i == x.end()) != (j == y.end())) {
        return i == x.end();
    }
    // Names equal but for leading zeros ("a01", "a1") keep one order still.
    return a < b;
}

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

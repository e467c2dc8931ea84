#include "cli/DataInput.h"

#include "analysis/AnalysisSteps.h"
#include "analysis/TextLines.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace selvane::cli {

namespace {

using Input = std::variant<std::vector<ModelRecord>, InputProblem>;

bool IsStandardInput(const std::string& file)
{
    return file == kStandardInput;
}

// The window's run ends silently on a missing file, since its dialog only offers
// existing ones; here the name was typed, so it deserves a message.
std::optional<InputProblem> MissingFile(const std::string& file)
{
    if (IsStandardInput(file)) {
        return std::nullopt;
    }
    std::error_code error;
    // An error here (no permission to search a folder, say) is left to the open,
    // which words it.
    if (std::filesystem::exists(PathFromUtf8(file), error) || error) {
        return std::nullopt;
    }
    return InputProblem{"The file \"" + file + "\" was not found."};
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The lines of a data file up to its last non-blank one, read ahead so that N can
// be taken from them; standard input cannot be read twice.
class LeadingLines final : public LineSource {
public:
    // At most kMostModels line heads are kept: a non-blank line past them makes
    // the set too large, and reading stops there.
    // `source` is a StreamLineSource or a FileLineSource: each can tell where its data ends.
    template <typename ReadAheadSource> explicit LeadingLines(ReadAheadSource& source)
    {
        std::size_t count = 0;
        while (!source.AtEnd()) {
            std::string line = source.NextLine();
            ++count;
            if (count <= kMostModels) {
                m_lines.push_back(std::move(line));
            } else if (!IsBlank(line)) {
                m_tooMany = true;
                break;
            }
        }
        if (!m_tooMany) {
            // Asking for the line after the last tells a clean end from one that an
            // input error made.
            source.NextLine();
        }
        while (!m_lines.empty() && IsBlank(m_lines.back())) {
            m_lines.pop_back();
        }
        m_failed = source.ReadFailed();
    }

    std::size_t Count() const { return m_lines.size(); }
    bool TooMany() const { return m_tooMany; }

    std::string NextLine() override
    {
        return m_next < m_lines.size() ? std::move(m_lines[m_next++]) : std::string();
    }
    bool ReadFailed() const override { return m_failed; }

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
    bool m_tooMany = false;
    bool m_failed = false;
};

Input FromStep(StepResult<std::vector<ModelRecord>> read)
{
    if (auto* problem = std::get_if<RunProblem>(&read)) {
        return InputProblem{std::move(problem->message)};
    }
    return std::get<std::vector<ModelRecord>>(std::move(read));
}

// With -n: the window's own count check, then exactly N lines.
Input ReadCountedModels(const std::string& file, const std::string& countText, std::istream& in)
{
    const StepResult<int> count = ParseModelCount(countText);
    if (const auto* problem = std::get_if<RunProblem>(&count)) {
        return InputProblem{problem->message, true};
    }
    if (auto missing = MissingFile(file)) {
        return std::move(*missing);
    }
    if (IsStandardInput(file)) {
        StreamLineSource lines(in);
        return FromStep(ReadRecords(lines, std::get<int>(count), file));
    }
    return FromStep(ReadRecordsFromFile(file, std::get<int>(count)));
}

// Without -n the data itself gives N.
Input ReadAllModels(const std::string& file, std::istream& in)
{
    if (auto missing = MissingFile(file)) {
        return std::move(*missing);
    }
    std::unique_ptr<LeadingLines> lines;
    if (IsStandardInput(file)) {
        StreamLineSource source(in);
        lines = std::make_unique<LeadingLines>(source);
    } else {
        // The window's opener, for the same checks and wording.
        auto opened = OpenDataFile(file);
        if (auto* problem = std::get_if<FileProblem>(&opened)) {
            return InputProblem{std::move(problem->message)};
        }
        lines = std::make_unique<LeadingLines>(*std::get<std::unique_ptr<FileLineSource>>(opened));
    }
    const std::string shownName =
        IsStandardInput(file) ? std::string("Standard input") : "The file \"" + file + "\"";
    std::size_t count = lines->Count();
    if (lines->ReadFailed()) {
        // Reading reports the failed read in the window's words; any valid count
        // lets it get that far.
        count = std::clamp<std::size_t>(count, kFewestModels, kMostModels);
    } else if (lines->TooMany()) {
        return InputProblem{shownName + " holds more than 99 models. Give their number with "
                                        "-n N to read only the first N lines."};
    } else if (count < kFewestModels) {
        return InputProblem{shownName + " holds " + std::to_string(count) +
                            (count == 1 ? " model" : " models") + "; a set needs 2 to 99 models."};
    }
    return FromStep(ReadRecords(*lines, static_cast<int>(count), file));
}

} // namespace

Input ReadModels(const Options& options, std::istream& in)
{
    if (options.countText) {
        return ReadCountedModels(options.file, *options.countText, in);
    }
    return ReadAllModels(options.file, in);
}

} // namespace selvane::cli

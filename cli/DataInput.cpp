#include "cli/DataInput.h"

#include "analysis/AnalysisSteps.h"
#include "analysis/TextLines.h"
#include "analysis/Utf8.h"
#include "cli/QuotedFields.h"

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

using Input = std::variant<ModelData, InputProblem>;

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

// Standard input or the named file, handed to `read` as lines. A pipe is opened too:
// on the command line it was named on purpose, as "<(command)" names one.
template <class Read> Input WithLines(const std::string& file, std::istream& in, Read read)
{
    if (auto missing = MissingFile(file)) {
        return std::move(*missing);
    }
    if (IsStandardInput(file)) {
        StreamLineSource lines(in);
        return read(lines);
    }
    OpenedLines opened = OpenDataFile(file, FileKinds::RegularOrPipe);
    if (auto* problem = std::get_if<FileProblem>(&opened)) {
        return InputProblem{std::move(problem->message)};
    }
    return read(*std::get<std::unique_ptr<StreamLineSource>>(opened));
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// A number in the reader's form and nothing after it but blanks: "1.5e3" and "12abc"
// read as 1.5 and 12, which is not what they meant.
bool IsNumber(std::string_view field)
{
    const std::size_t length = LeadingNumberLength(field);
    return length > 0 && IsBlank(field.substr(length));
}

// Where a doubt lies, as compilers name a place: FILE:LINE.
std::string Place(const std::string& file, std::size_t line)
{
    return file + ":" + std::to_string(line) + ": ";
}

std::string BlankLine(const std::string& file, std::size_t line)
{
    return Place(file, line) + "a blank line among the models reads as a model with no name "
                               "and BIC 0.";
}

std::string NotANumber(const std::string& file, std::size_t line, std::string_view field)
{
    constexpr std::size_t kShownCharacters = 24;
    std::string shown(FirstCodePoints(field, kShownCharacters));
    if (shown.size() < field.size()) {
        shown += "...";
    }
    return Place(file, line) + "the BIC field \"" + shown + "\" is not a number.";
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Hands the window's reader the lines of `source` unchanged and keeps those that
// the data held, so that what the reader never asks (did the data end?) can be told.
class WatchedLines final : public LineSource {
public:
    explicit WatchedLines(StreamLineSource& source) : m_source(source) {}

    std::string NextLine() override
    {
        const bool ended = m_source.AtEnd();
        std::string line = m_source.NextLine();
        if (!ended) {
            m_inData.push_back(line);
        }
        return line;
    }
    bool ReadFailed() const override { return m_source.ReadFailed(); }

    const std::vector<std::string>& InData() const { return m_inData; }

private:
    StreamLineSource& m_source;
    std::vector<std::string> m_inData;
};

// With -n: exactly N lines, read as the window reads them.
Input ReadCountedModels(const std::string& file, int count, std::istream& in)
{
    return WithLines(file, in, [&](StreamLineSource& source) -> Input {
        WatchedLines watched(source);
        auto read = ReadRecords(watched, count, file);
        if (auto* problem = std::get_if<RunProblem>(&read)) {
            return InputProblem{std::move(problem->message)};
        }
        ModelData data{std::get<std::vector<ModelRecord>>(std::move(read)), {}};
        const std::vector<std::string>& lines = watched.InData();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (IsBlank(lines[i])) {
                data.doubts.push_back(BlankLine(file, i + 1));
            } else if (const auto bic = SplitModelLine(lines[i]).bic; !IsNumber(bic)) {
                data.doubts.push_back(NotANumber(file, i + 1, bic));
            }
        }
        if (lines.size() < static_cast<std::size_t>(count)) {
            data.doubts.push_back(file + ": the data ends after " +
                                  Plural(lines.size(), "line", "lines") + ", but -n asks for " +
                                  std::to_string(count) + " models.");
        }
        return data;
    });
}

struct LeadingLines {
    std::vector<std::string> lines; // up to the last non-blank one
    bool tooMany = false;
};

// The lines of the data up to its last non-blank one, read ahead so that N can be
// taken from them; standard input cannot be read twice. A header and at most
// kMostModels models are kept: a non-blank line past them makes the set too large,
// and reading stops there, so that endless input ends too.
LeadingLines ReadLeadingLines(StreamLineSource& source)
{
    constexpr std::size_t kMostLines = kMostModels + 1;
    LeadingLines read;
    while (!source.AtEnd()) {
        std::string line = source.NextLine();
        if (read.lines.size() < kMostLines) {
            read.lines.push_back(std::move(line));
        } else if (!IsBlank(line)) {
            read.tooMany = true;
            break;
        }
    }
    if (!read.tooMany) {
        // Asking for the line after the last tells a clean end from one that an
        // input error made.
        source.NextLine();
    }
    while (!read.lines.empty() && IsBlank(read.lines.back())) {
        read.lines.pop_back();
    }
    return read;
}

// Whether a BIC field holds a number after any blanks. A number behind a blank reads
// as 0, but it is a model's value all the same, never a column's name.
bool HoldsNumber(std::string_view bic)
{
    const std::size_t start = bic.find_first_not_of(' ');
    return start != std::string_view::npos && LeadingNumberLength(bic.substr(start)) > 0;
}

// A first line whose BIC field holds no number, before lines whose BIC fields all
// start with one, names the columns: "Model,BIC" as spreadsheets and R write it.
bool StartsWithHeader(const std::vector<std::string>& lines, const std::vector<QuotedLine>& fields)
{
    if (lines.empty() || IsBlank(lines.front()) || HoldsNumber(fields.front().bic)) {
        return false;
    }
    bool modelFollows = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (IsBlank(lines[i])) {
            continue;
        }
        if (LeadingNumberLength(fields[i].bic) == 0) {
            return false;
        }
        modelFollows = true;
    }
    return modelFollows;
}

// Without -n the data itself gives N, after a header line if there is one.
Input ReadAllModels(const std::string& file, std::istream& in)
{
    return WithLines(file, in, [&](StreamLineSource& source) -> Input {
        const LeadingLines read = ReadLeadingLines(source);
        if (std::optional<FileProblem> problem = ReadCutShort(source, file)) {
            return InputProblem{std::move(problem->message)};
        }
        std::vector<QuotedLine> fields;
        fields.reserve(read.lines.size());
        for (const std::string& line : read.lines) {
            fields.push_back(SplitQuotedLine(line));
        }
        const std::size_t first = StartsWithHeader(read.lines, fields) ? 1 : 0;
        const std::size_t count = read.lines.size() - first;

        const std::string shownName =
            IsStandardInput(file) ? std::string("Standard input") : "The file \"" + file + "\"";
        if (read.tooMany || count > kMostModels) {
            return InputProblem{shownName + " holds more than 99 models. Give their number "
                                            "with -n N to read only the first N lines."};
        }
        if (count < kFewestModels) {
            return InputProblem{shownName + " holds " + Plural(count, "model", "models") +
                                "; a set needs 2 to 99 models."};
        }

        ModelData data;
        data.records.reserve(count);
        for (std::size_t i = first; i < read.lines.size(); ++i) {
            data.records.push_back(RecordFromFields(fields[i].name, fields[i].bic));
            if (IsBlank(read.lines[i])) {
                data.doubts.push_back(BlankLine(file, i + 1));
                continue;
            }
            if (!fields[i].wellQuoted) {
                data.doubts.push_back(Place(file, i + 1) +
                                      "a quote is left open or followed by more text before "
                                      "the next tab or comma.");
            }
            if (!IsNumber(fields[i].bic)) {
                data.doubts.push_back(NotANumber(file, i + 1, fields[i].bic));
            }
        }
        return data;
    });
}

} // namespace

Input ReadModels(const Options& options, std::istream& in)
{
    if (options.count) {
        return ReadCountedModels(options.file, *options.count, in);
    }
    return ReadAllModels(options.file, in);
}

} // namespace selvane::cli

#include "analysis/reading/Sources.h"

#include "analysis/reading/MplusOutput.h"
#include "analysis/reading/StataTable.h"
#include "analysis/reading/TableReader.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace selvane {

namespace {

// Enough of a source to tell its format: Mplus's banner and Stata's header stand near the top.
constexpr std::size_t kHeadBytes = std::size_t{8} * 1024;
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

bool HasNote(const ModelTable& table, NoteKind kind)
{
    return std::any_of(table.notes.begin(), table.notes.end(),
                       [kind](const ReadNote& note) { return note.kind == kind; });
}

ModelTable ReadAs(SourceFormat format, StreamLineSource& lines, std::string_view fileName,
                  const ReadOptions& options)
{
    switch (format) {
    case SourceFormat::MplusOutput:
        return ReadMplusOutput(lines, fileName);
    case SourceFormat::StataTable:
        return ReadStataTable(lines, fileName);
    case SourceFormat::Table:
        break;
    }
    return ReadCarefully(lines, options);
}

// Among several sources, which were read as plain tables: beside outputs of other programs,
// the reader's choice is worth a word. Alone, a table is what everyone expects.
void NoteTableSource(ModelTable& table, const std::string& name)
{
    if (HasNote(table, NoteKind::Source)) {
        return;
    }
    ReadNote note{1, NoteKind::Source,
                  "the data is read as a table: it is neither an Mplus output nor a Stata "
                  "table."};
    note.routine = true;
    note.file = name;
    table.notes.insert(table.notes.begin(), std::move(note));
}

void MarkFile(ModelTable& table, const std::string& name)
{
    for (ReadNote& note : table.notes) {
        if (note.file.empty()) {
            note.file = name;
        }
    }
    for (ReadProblem& problem : table.problems) {
        if (problem.file.empty()) {
            problem.file = name;
        }
    }
}

// The format a file's name promises: another program's ".out" (R's BATCH transcript, say)
// is refused as an Mplus output rather than read as a table whose rows it does not have.
std::optional<SourceFormat> FormatOfName(std::string_view name)
{
    return NamesMplusOutput(name) ? std::optional(SourceFormat::MplusOutput) : std::nullopt;
}

// A source's models and the format they were read as.
struct Read {
    ModelTable table;
    SourceFormat format = SourceFormat::Table;
};

Read ReadFrom(StreamLineSource& lines, std::string_view fileName, const ReadOptions& options,
              std::optional<SourceFormat> known = std::nullopt)
{
    if (known) {
        return {ReadAs(*known, lines, fileName, options), *known};
    }
    const SourceFormat format = FormatOfLines(lines);
    return {ReadAs(format, lines, fileName, options), format};
}

Read ReadNamed(const NamedSource& source, const SourceOpener& open, const ReadOptions& options)
{
    const std::string& name = source.name;
    OpenedLines opened = open(name);
    if (auto* problem = std::get_if<FileProblem>(&opened)) {
        // The opener's words name the file already.
        Read read;
        read.table.problems.push_back({0, std::move(problem->message)});
        return read;
    }
    Read read = ReadFrom(*std::get<std::unique_ptr<StreamLineSource>>(opened), name, options,
                         source.format ? source.format : FormatOfName(name));
    MarkFile(read.table, name);
    return read;
}

using Column = std::vector<double> ModelTable::*;

constexpr Column kFitColumns[] = {&ModelTable::parameters,     &ModelTable::sampleSizes,
                                  &ModelTable::logLikelihoods, &ModelTable::sabics,
                                  &ModelTable::classes,        &ModelTable::entropies};

// Where some sources have priors and others not, the problem that the reader gives a table
// with a prior missing; nothing otherwise.
std::optional<ReadProblem> PriorGap(const std::vector<Read>& reads,
                                    const std::vector<std::string>& names)
{
    const auto hasPriors = [](const Read& read) {
        return !read.table.priors.empty();
    };
    const auto with = std::find_if(reads.begin(), reads.end(), hasPriors);
    const auto without = std::find_if_not(reads.begin(), reads.end(), hasPriors);
    if (with == reads.end() || without == reads.end()) {
        return std::nullopt;
    }
    return ReadProblem{0,
                       "the models have no prior, but those of \"" +
                           names[static_cast<std::size_t>(with - reads.begin())] +
                           "\" have: give every model a prior, or none.",
                       names[static_cast<std::size_t>(without - reads.begin())]};
}

// `column` of every source joined into `joined`'s: empty where no source gives it, otherwise
// one value per model, `missing` for the models of a source that lacks it.
template <class Value>
void JoinColumn(const std::vector<Read>& reads, std::vector<Value> ModelTable::*column,
                Value missing, ModelTable& joined)
{
    const bool given = std::any_of(reads.begin(), reads.end(), [column](const Read& read) {
        return !(read.table.*column).empty();
    });
    if (!given) {
        return;
    }
    std::vector<Value>& values = joined.*column;
    for (const Read& read : reads) {
        const std::vector<Value>& own = read.table.*column;
        values.insert(values.end(), own.begin(), own.end());
        values.resize(values.size() + read.table.models.size() - own.size(), missing);
    }
}

// The models of every source in order, with their notes; a column that some sources lack
// holds NaN for their models (false for the computed BICs).
ModelTable Joined(const std::vector<Read>& reads, const std::vector<std::string>& names)
{
    ModelTable joined;
    joined.separator = reads.front().table.separator;
    joined.source = reads.front().table.source;
    for (const Column column : kFitColumns) {
        JoinColumn(reads, column, kUnknown, joined);
    }
    JoinColumn(reads, &ModelTable::computedBics, false, joined);
    for (const Read& read : reads) {
        const ModelTable& table = read.table;
        if (table.source != joined.source) {
            joined.source.clear();
        }
        joined.models.insert(joined.models.end(), table.models.begin(), table.models.end());
        joined.priors.insert(joined.priors.end(), table.priors.begin(), table.priors.end());
        joined.notes.insert(joined.notes.end(), table.notes.begin(), table.notes.end());
    }
    if (std::optional<ReadProblem> gap = PriorGap(reads, names)) {
        joined.models.clear();
        joined.priors.clear();
        joined.problems.push_back(std::move(*gap));
    }
    return joined;
}

std::string FileStem(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        stem.erase(dot);
    }
    return stem;
}

// Each Mplus model whose name (its TITLE) another Mplus model has too is named after its
// file: its name without folder and extension, or the whole name where those repeat as well.
void NameRepeatedTitles(ModelTable& joined, const std::vector<Read>& reads,
                        const std::vector<std::string>& names)
{
    std::map<std::string, int> titles;
    for (const Read& read : reads) {
        if (read.format == SourceFormat::MplusOutput) {
            ++titles[read.table.models.front().name];
        }
    }
    const auto repeated = [&](std::size_t i) {
        return reads[i].format == SourceFormat::MplusOutput &&
               titles[reads[i].table.models.front().name] > 1;
    };
    std::map<std::string, int> stems;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        stems[FileStem(names[i])] += repeated(i) ? 1 : 0;
    }
    std::size_t position = 0;
    for (std::size_t i = 0; i < reads.size(); position += reads[i].table.models.size(), ++i) {
        if (!repeated(i)) {
            continue;
        }
        ModelRow& model = joined.models[position];
        const std::string stem = FileStem(names[i]);
        const std::string name = stems[stem] < 2 ? stem : names[i];
        joined.notes.push_back({model.line, NoteKind::SameName,
                                "the TITLE \"" + model.name +
                                    "\" is another output's too, so the model is named after "
                                    "its file: \"" +
                                    name + "\".",
                                false, false, names[i]});
        model.name = name;
    }
}

// The first model whose n is known and differs from the first known n.
std::optional<std::size_t> FirstOtherSampleSize(const ModelTable& table)
{
    std::optional<double> first;
    for (std::size_t i = 0; i < table.sampleSizes.size() && i < table.models.size(); ++i) {
        const double n = table.sampleSizes[i];
        if (std::isnan(n)) {
            continue;
        }
        if (first && n != *first) {
            return i;
        }
        first = first.value_or(n);
    }
    return std::nullopt;
}

// The models' names, the first few of them: "m1, m2 and 3 more".
std::string SomeNames(const std::vector<std::string>& names)
{
    constexpr std::size_t kShown = 3;
    std::string text;
    const std::size_t shown = names.size() > kShown + 1 ? kShown : names.size();
    for (std::size_t i = 0; i < shown; ++i) {
        text += i == 0 ? "" : (i + 1 == shown && shown == names.size() ? " and " : ", ");
        text += "\"" + names[i] + "\"";
    }
    if (shown < names.size()) {
        text += " and " + std::to_string(names.size() - shown) + " more";
    }
    return text;
}

std::string NumberText(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) {
        text.pop_back();
    }
    return text;
}

} // namespace

void NoteSampleSizes(ModelTable& table)
{
    std::erase_if(table.notes,
                  [](const ReadNote& note) { return note.kind == NoteKind::SampleSizes; });
    // Each n with the models fitted to it, in the order the models come.
    std::vector<std::pair<double, std::vector<std::string>>> groups;
    for (std::size_t i = 0; i < table.sampleSizes.size() && i < table.models.size(); ++i) {
        const double n = table.sampleSizes[i];
        if (std::isnan(n)) {
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [n](const auto& each) { return each.first == n; });
        if (group == groups.end()) {
            groups.push_back({n, {}});
            group = std::prev(groups.end());
        }
        group->second.push_back(table.models[i].name);
    }
    if (groups.size() < 2) {
        return;
    }
    std::string text = "the models were fitted to different numbers of observations: ";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        text += g == 0 ? "" : "; ";
        text += "n = " + NumberText(groups[g].first) + " for " + SomeNames(groups[g].second);
    }
    text += ". BICs from different samples are not comparable (missing values may have dropped "
            "rows from some fits).";
    table.notes.push_back(
        {table.models[*FirstOtherSampleSize(table)].line, NoteKind::SampleSizes, std::move(text)});
}

SourceFormat FormatOfHead(std::string_view head)
{
    if (LooksLikeMplusOutput(head)) {
        return SourceFormat::MplusOutput;
    }
    if (LooksLikeStataTable(head)) {
        return SourceFormat::StataTable;
    }
    return SourceFormat::Table;
}

SourceFormat FormatOfLines(StreamLineSource& lines)
{
    return FormatOfHead(lines.Head(kHeadBytes));
}

ModelTable ReadSource(StreamLineSource& lines, std::string_view fileName,
                      const ReadOptions& options)
{
    return ReadFrom(lines, fileName, options).table;
}

ModelTable ReadSources(const std::vector<NamedSource>& sources, const SourceOpener& open,
                       const ReadOptions& options)
{
    if (sources.size() == 1) {
        ModelTable table = ReadNamed(sources.front(), open, options).table;
        // One source is named by the caller: its notes are of lines alone, as a table's.
        for (ReadNote& note : table.notes) {
            note.file.clear();
        }
        // An output of one model, alone, is no comparison: its posterior would be 1.
        if (table.Usable() && table.models.size() == 1) {
            table.models.clear();
            table.problems.push_back(
                {0,
                 "the data holds 1 model; a comparison needs at least 2: give the other "
                 "models' outputs too.",
                 sources.front().name});
        }
        return table;
    }
    std::vector<std::string> names;
    names.reserve(sources.size());
    for (const NamedSource& source : sources) {
        names.push_back(source.name);
    }
    std::vector<Read> reads;
    reads.reserve(sources.size());
    for (const NamedSource& source : sources) {
        const std::string& name = source.name;
        Read read = ReadNamed(source, open, options);
        if (!read.table.Usable()) {
            read.table.models.clear();
            read.table.problems.push_back(
                {0,
                 "none of the " + std::to_string(names.size()) +
                     " sources is compared without this one: a missing model would change "
                     "every posterior.",
                 name});
            return std::move(read.table);
        }
        if (read.format == SourceFormat::Table) {
            NoteTableSource(read.table, name);
        }
        reads.push_back(std::move(read));
    }
    ModelTable joined = Joined(reads, names);
    if (!joined.Usable()) {
        return joined;
    }
    NameRepeatedTitles(joined, reads, names);
    NoteSampleSizes(joined);
    if (const std::optional<std::size_t> other = FirstOtherSampleSize(joined)) {
        // The note stands at the first model with another n, in that model's file.
        std::size_t source = 0;
        for (std::size_t before = reads.front().table.models.size(); before <= *other;
             before += reads[++source].table.models.size()) {
        }
        joined.notes.back().file = names[source];
    }
    return joined;
}

namespace {

// One folder or file name against another, runs of digits by their value, the rest byte by byte.
int CompareNaturally(std::string_view a, std::string_view b)
{
    const auto isDigit = [](char c) {
        return c >= '0' && c <= '9';
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t aStart = i;
            const std::size_t bStart = j;
            while (i < a.size() && isDigit(a[i])) {
                ++i;
            }
            while (j < b.size() && isDigit(b[j])) {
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

// The part of `path` before its first '/', and the rest after it.
std::pair<std::string_view, std::string_view> FirstStep(std::string_view path)
{
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return {path, {}};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace

bool NaturallyBefore(std::string_view a, std::string_view b)
{
    std::string_view x = a;
    std::string_view y = b;
    while (!x.empty() && !y.empty()) {
        const auto [xStep, xRest] = FirstStep(x);
        const auto [yStep, yRest] = FirstStep(y);
        if (const int order = CompareNaturally(xStep, yStep); order != 0) {
            return order < 0;
        }
        x = xRest;
        y = yRest;
    }
    if (x.empty() != y.empty()) {
        // The shorter path first.
        return x.empty();
    }
    // Names equal but for leading zeros ("a01", "a1") keep one order still.
    return a < b;
}

bool NamesMplusOutput(std::string_view name)
{
    return name.size() >= 4 && SameLetters(name.substr(name.size() - 4), ".out");
}

std::string FolderProblem(std::string_view folder, const std::optional<std::string>& error)
{
    // Built by appending, which GCC 12 at -O3 does not take for an overlapping copy.
    std::string quoted = "\"";
    quoted += folder;
    quoted += '"';
    if (error) {
        return "The folder " + quoted + " could not be searched to the end (" + *error +
               "), so its outputs are not compared.";
    }
    return "The folder " + quoted + " holds no Mplus output (.out) to read, in it or its folders.";
}

} // namespace selvane

// The module's entry points for the page, each returning plain JavaScript objects: a run of
// "Load Data File", and the evidence table of the workbench, read carefully and then changed
// by the page's choosers and prior fields.
#include "analysis/evidence/Evidence.h"
#include "analysis/evidence/Workbench.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/text/DecimalText.h"
#include "web/PageHost.h"
#include "web/PageTable.h"

#include <algorithm>
#include <cmath>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::web {

namespace {

using emscripten::val;

const char* KindName(PageStep::Kind kind)
{
    switch (kind) {
    case PageStep::Kind::ShowMessage:
        return "ShowMessage";
    case PageStep::Kind::FocusCountField:
        return "FocusCountField";
    case PageStep::Kind::ChooseDataFile:
        return "ChooseDataFile";
    case PageStep::Kind::ShowResults:
        return "ShowResults";
    case PageStep::Kind::SetResultsText:
        return "SetResultsText";
    case PageStep::Kind::SetResultsBold:
        return "SetResultsBold";
    }
    return "";
}

// The request: {count, file, folder, date, time, results}, where `file` is the chosen file's
// or dropped folder's name, or null while the page only asks whether to open its file chooser.
// A run that reads a file waits for the page's slices of it, so then the page gets a promise.
val RunForPage(const val& from)
{
    const val file = from["file"];
    PageRequest request{
        .countText = from["count"].as<std::string>(),
        .file = file.isString() ? std::optional(file.as<std::string>()) : std::nullopt,
        .folder = from["folder"].as<bool>(),
        .date = from["date"].as<std::string>(),
        .time = from["time"].as<std::string>(),
        .results = from["results"].as<std::string>(),
    };
    const std::vector<PageStep> run = RunFromPage(std::move(request));
    val steps = val::array();
    for (const PageStep& step : run) {
        val object = val::object();
        object.set("kind", val(KindName(step.kind)));
        object.set("text", val(step.text));
        object.set("start", val(step.start));
        object.set("length", val(step.length));
        steps.call<void>("push", object);
    }
    return steps;
}

// The page's one evidence table.
Workbench& TheWorkbench()
{
    static Workbench bench;
    return bench;
}

// The answers about the evidence table are JSON text, which the worker parses in one go: a
// table of 99 rows built as JavaScript objects one embind call at a time took longer than a
// frame.
void AppendTexts(std::string& json, const std::vector<std::string>& texts)
{
    json += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        json += i == 0 ? "" : ",";
        json += JsonString(texts[i]);
    }
    json += ']';
}

// A count from the page, whose "all" is Number.MAX_SAFE_INTEGER: held far beyond any table
// (at most 10,000,000 models) and within the 32 bits of a size_t here.
std::size_t Count(double count)
{
    return count > 0 ? static_cast<std::size_t>(std::min(count, 1e9)) : 0;
}

// The rows ranked from + 1 to from + count, each {cells, inSet}, with the cells in the order
// of the table's columns.
void AppendRows(std::string& json, const Workbench& bench, std::size_t from, std::size_t count)
{
    const EvidenceTable& table = bench.Evidence();
    std::vector<ReadableColumn> columns = ReadableColumns(table);
    columns.push_back({});
    const std::size_t end = std::min(table.Size(), from + std::min(count, table.Size()));
    json += '[';
    for (std::size_t rank = from + 1; rank <= end; ++rank) {
        const ReadableRow row = Readable(table, table.ByRank(rank));
        json += rank == from + 1 ? "{\"cells\":[" : ",{\"cells\":[";
        for (std::size_t c = 0; c < columns.size(); ++c) {
            json += c == 0 ? "" : ",";
            json += JsonString(ReadableCell(columns[c], row));
        }
        json += row.inConfidenceSet ? "],\"inSet\":true}" : "],\"inSet\":false}";
    }
    json += ']';
}

// The models from position `from` in the order of the data, each {name, weight}: the fields
// of their prior weights.
void AppendPriors(std::string& json, const Workbench& bench, std::size_t from, std::size_t count)
{
    const std::vector<ModelRow>& models = bench.Models();
    const std::size_t end = std::min(models.size(), from + std::min(count, models.size()));
    json += '[';
    for (std::size_t position = from; position < end; ++position) {
        json += position == from ? "{\"name\":" : ",{\"name\":";
        json += JsonString(models[position].name);
        json += ",\"weight\":";
        json += JsonString(bench.PriorWeightText(position));
        json += '}';
    }
    json += ']';
}

// Everything the page shows of the table: {size, caption, columns, rows, footnotes, notes,
// differences, chart, scale, level, priors}. The columns are {heading, number}, the last the
// confidence set's; the rows (AppendRows) are its first `rows` by rank; the notes are the
// reader's, and the differences where the report read the same data otherwise, each with its
// line; the chart is the SVG of the posteriors; the prior fields (AppendPriors) only where
// `priors` asks.
void AppendView(std::string& json, double rows, bool priors)
{
    const Workbench& bench = TheWorkbench();
    const EvidenceTable& table = bench.Evidence();
    json += "{\"size\":" + std::to_string(table.Size());
    json += ",\"caption\":" + JsonString(TableCaption(table));
    json += ",\"columns\":[";
    for (const ReadableColumn& column : ReadableColumns(table)) {
        json += "{\"heading\":" + JsonString(column.heading) +
                (column.number ? ",\"number\":true}," : ",\"number\":false},");
    }
    json += "{\"heading\":" + JsonString(ConfidenceSetHeading(table)) + ",\"number\":false}]";
    json += ",\"rows\":";
    AppendRows(json, bench, 0, Count(rows));
    json += ",\"footnotes\":";
    AppendTexts(json, TableFootnotes(table));
    std::vector<std::string> notes;
    for (const ReadNote& note : bench.Evidence().Models().notes) {
        notes.push_back(NoteLine(note));
    }
    json += ",\"notes\":";
    AppendTexts(json, notes);
    std::vector<std::string> differences;
    for (const ReadingDifference& difference : bench.Differences()) {
        differences.push_back(NoteLine({difference.line, {}, difference.text}));
    }
    json += ",\"differences\":";
    AppendTexts(json, differences);
    json += ",\"chart\":" + JsonString(EvidenceText(table, TableFormat::Svg));
    json += ",\"scale\":" + JsonString(Describe(table.Settings().scale).key);
    json += ",\"level\":" + ShortestDecimal(table.Settings().level);
    if (priors) {
        json += ",\"priors\":";
        AppendPriors(json, bench, 0, Count(rows));
    }
    json += '}';
}

// {"view": ...}: AppendView's.
std::string Viewed(double rows, bool priors)
{
    std::string json = "{\"view\":";
    AppendView(json, rows, priors);
    return json + "}";
}

// {"view": ...} when the table follows a change, {"error": ...} when it cannot and stays.
std::string Changed(const std::optional<std::string>& problem, double rows)
{
    return problem ? "{\"error\":" + JsonString(*problem) + "}" : Viewed(rows, false);
}

// A text of the page's, or nothing where it is empty or not given.
std::optional<std::string> Given(const val& text)
{
    return text.isString() && !text.as<std::string>().empty()
               ? std::optional(text.as<std::string>())
               : std::nullopt;
}

// The BICs' convention by the name that selvane-report's --bic-convention takes; unstated
// otherwise.
BicConvention Convention(const val& name)
{
    const std::optional<std::string> given = Given(name);
    if (given == "lower-is-better") {
        return BicConvention::LowerIsBetter;
    }
    if (given == "higher-is-better") {
        return BicConvention::HigherIsBetter;
    }
    return BicConvention::Unstated;
}

// The request: {sources, folder, count, rows, bicColumn, nameColumn, convention}, where the
// sources are {name, mplus}, read a slice at a time from the page, so that the page then gets
// a promise; `folder` is {name, error} for a dropped folder that gave no source, or null.
// {"view": ...} with the new table, or {"problems": [...]}.
std::string ReadTableForPage(const val& from)
{
    TableRequest request{.countText = from["count"].as<std::string>()};
    const val sources = from["sources"];
    const auto count = sources["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        request.sources.push_back({.name = sources[i]["name"].as<std::string>(),
                                   .mplus = sources[i]["mplus"].as<bool>()});
    }
    const val folder = from["folder"];
    if (!folder.isNull() && !folder.isUndefined()) {
        request.folder = PageFolder{folder["name"].as<std::string>(), Given(folder["error"])};
    }
    request.reading.bicColumn = Given(from["bicColumn"]);
    request.reading.nameColumn = Given(from["nameColumn"]);
    request.reading.convention = Convention(from["convention"]);
    const std::vector<std::string> problems = LoadPageTable(TheWorkbench(), request);
    if (!problems.empty()) {
        std::string json = "{\"problems\":";
        AppendTexts(json, problems);
        return json + "}";
    }
    return Viewed(from["rows"].as<double>(), true);
}

// `answer(bench)` for a change or a question about the table; an error when the module holds
// none, as a worker started afresh after an error does until the page reads its table again.
template <class Answer> std::string WithTable(Answer answer)
{
    if (!TheWorkbench().HasTable()) {
        return R"({"error":"There is no table to change: read one first."})";
    }
    return answer(TheWorkbench());
}

std::string SetScale(const std::string& key, double rows)
{
    return WithTable([&](Workbench& bench) { return Changed(bench.SetScale(key), rows); });
}

std::string SetLevel(double level, double rows)
{
    return WithTable([&](Workbench& bench) { return Changed(bench.SetLevel(level), rows); });
}

std::string SetPrior(double position, const std::string& text, double rows)
{
    return WithTable([&](Workbench& bench) {
        return Changed(bench.SetPriorWeight(static_cast<std::size_t>(position), text), rows);
    });
}

std::string MakePriorsEqual(double rows)
{
    return WithTable([&](Workbench& bench) {
        bench.MakePriorsEqual();
        return Viewed(rows, true);
    });
}

// {rows, priors} from `from` on, for a page that shows more of a long table.
std::string MoreRows(double from, double count)
{
    return WithTable([&](const Workbench& bench) {
        std::string json = "{\"rows\":";
        AppendRows(json, bench, Count(from), Count(count));
        json += ",\"priors\":";
        AppendPriors(json, bench, Count(from), Count(count));
        return json + "}";
    });
}

// The table in each of `keys` (Workbench::Export), by key.
std::string ExportTable(val keys)
{
    return WithTable([&](const Workbench& bench) {
        std::string json = "{";
        const auto count = keys["length"].as<unsigned>();
        for (unsigned i = 0; i < count; ++i) {
            const std::string key = keys[i].as<std::string>();
            json += (i == 0 ? "" : ",") + JsonString(key) + ":" + JsonString(bench.Export(key));
        }
        return json + "}";
    });
}

// The levels of the confidence set that the page's chooser offers; selvane-report takes any.
constexpr double kOfferedLevels[] = {0.9, 0.95, 0.99};

// What the page's choosers offer, each {value, title}, and the value each starts at: {scales,
// scale, levels, level, conventions, convention}. A scale's title names its measure by the
// last word of it, ΔBIC or B.
std::string EvidenceChoices()
{
    const EvidenceSettings defaults;
    std::string json = "{\"scales\":[";
    for (const EvidenceScale scale : kEvidenceScales) {
        const ScaleDescription& description = Describe(scale);
        const std::string_view measures = description.measures;
        const std::string_view symbol = measures.substr(measures.find_last_of(' ') + 1);
        json += scale == kEvidenceScales[0] ? "{\"value\":" : ",{\"value\":";
        json += JsonString(description.key) + ",\"title\":";
        json += JsonString(std::string(description.title) + ", on " + std::string(symbol)) + "}";
    }
    json += "],\"scale\":" + JsonString(Describe(defaults.scale).key) + ",\"levels\":[";
    for (const double level : kOfferedLevels) {
        json += level == kOfferedLevels[0] ? "{\"value\":" : ",{\"value\":";
        json += JsonString(ShortestDecimal(level)) + ",\"title\":";
        json += JsonString(ShortestDecimal(std::round(level * 100.0)) + "%") + "}";
    }
    json += "],\"level\":" + JsonString(ShortestDecimal(defaults.level));
    // Unstated is lower is better, but refuses data that looks like mclust's, so the page
    // offers it apart from lower is better as a user states it.
    json += R"json(,"conventions":[{"value":"","title":"Not stated (lower is better)"},)json"
            R"json({"value":"lower-is-better","title":"Lower is better: -2 log L + k ln n"},)json"
            R"json({"value":"higher-is-better",)json"
            R"json("title":"Higher is better: 2 log L - k ln n (mclust)"}])json";
    return json + R"json(,"convention":""})json";
}

} // namespace

} // namespace selvane::web

EMSCRIPTEN_BINDINGS(selvane)
{
    using namespace selvane::web;
    emscripten::function("runAnalysis", &RunForPage);
    emscripten::function("readTable", &ReadTableForPage);
    emscripten::function("setScale", &SetScale);
    emscripten::function("setLevel", &SetLevel);
    emscripten::function("setPrior", &SetPrior);
    emscripten::function("makePriorsEqual", &MakePriorsEqual);
    emscripten::function("moreRows", &MoreRows);
    emscripten::function("exportTable", &ExportTable);
    emscripten::function("evidenceChoices", &EvidenceChoices);
}

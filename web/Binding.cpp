// The module's entry points for the page, each returning plain JavaScript objects: a run of
// "Load Data File", and the evidence table of the workbench, read carefully and then changed
// by the page's choosers and prior fields.
#include "analysis/EvidenceFormats.h"
#include "web/PageHost.h"
#include "web/PageTable.h"
#include "web/Workbench.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <optional>
#include <string>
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
val RunForPage(val from)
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

val Texts(const std::vector<std::string>& texts)
{
    val array = val::array();
    for (const std::string& text : texts) {
        array.call<void>("push", val(text));
    }
    return array;
}

// The rows ranked from + 1 to from + count, each {cells, inSet}, with the cells in the order
// of the table's columns.
val Rows(const Workbench& bench, std::size_t from, std::size_t count)
{
    const EvidenceTable& table = bench.Evidence();
    std::vector<ReadableColumn> columns = ReadableColumns(table);
    columns.push_back({});
    val rows = val::array();
    const std::size_t end = std::min(table.Size(), from + std::min(count, table.Size()));
    for (std::size_t rank = from + 1; rank <= end; ++rank) {
        const ReadableRow row = Readable(table, table.ByRank(rank));
        val cells = val::array();
        for (const ReadableColumn& column : columns) {
            cells.call<void>("push", val(ReadableCell(column, row)));
        }
        val shown = val::object();
        shown.set("cells", cells);
        shown.set("inSet", val(row.inConfidenceSet));
        rows.call<void>("push", shown);
    }
    return rows;
}

// The models from position `from` in the order of the data, each {name, weight}: the fields
// of their prior weights.
val Priors(const Workbench& bench, std::size_t from, std::size_t count)
{
    const std::vector<ModelEntry>& models = bench.Models().models;
    val priors = val::array();
    const std::size_t end = std::min(models.size(), from + std::min(count, models.size()));
    for (std::size_t position = from; position < end; ++position) {
        val prior = val::object();
        prior.set("name", val(models[position].name));
        prior.set("weight", val(bench.PriorWeightText(position)));
        priors.call<void>("push", prior);
    }
    return priors;
}

std::size_t Count(val number)
{
    const double value = number.as<double>();
    return value > 0 ? static_cast<std::size_t>(std::min(value, 1e15)) : 0;
}

// Everything the page shows of the table: {size, caption, columns, rows, footnotes, notes,
// differences, chart, scale, level, priors}. The columns are {heading, number}, the last the
// confidence set's; the rows (Rows) are its first `rows` by rank; the notes are the reader's,
// and the differences where the report read the same data otherwise, each with its line;
// the chart is the SVG of the posteriors; the prior fields (Priors) only where `priors` asks.
val View(val rows, bool priors)
{
    const Workbench& bench = TheWorkbench();
    const EvidenceTable& table = bench.Evidence();
    val view = val::object();
    view.set("size", val(static_cast<double>(table.Size())));
    view.set("caption", val(TableCaption(table)));
    val columns = val::array();
    for (const ReadableColumn& column : ReadableColumns(table)) {
        val shown = val::object();
        shown.set("heading", val(std::string(column.heading)));
        shown.set("number", val(column.number));
        columns.call<void>("push", shown);
    }
    val setColumn = val::object();
    setColumn.set("heading", val(ConfidenceSetHeading(table)));
    setColumn.set("number", val(false));
    columns.call<void>("push", setColumn);
    view.set("columns", columns);
    view.set("rows", Rows(bench, 0, Count(rows)));
    view.set("footnotes", Texts(TableFootnotes(table)));
    std::vector<std::string> notes;
    for (const ReadNote& note : bench.Models().notes) {
        notes.push_back(NoteLine(note));
    }
    view.set("notes", Texts(notes));
    std::vector<std::string> differences;
    for (const ReadingDifference& difference : bench.Differences()) {
        differences.push_back(NoteLine({difference.line, {}, difference.text}));
    }
    view.set("differences", Texts(differences));
    view.set("chart", val(EvidenceText(table, TableFormat::Svg)));
    view.set("scale", val(std::string(Describe(table.Settings().scale).key)));
    view.set("level", val(table.Settings().level));
    if (priors) {
        view.set("priors", Priors(bench, 0, Count(rows)));
    }
    return view;
}

// {view} when the table follows a change, {error} when it cannot and stays as it was.
val Changed(const std::optional<std::string>& problem, val rows)
{
    val answer = val::object();
    if (problem) {
        answer.set("error", val(*problem));
    } else {
        answer.set("view", View(rows, false));
    }
    return answer;
}

// The request: {folder, count, rows}, where `folder` is a dropped folder's name or null for
// the page's file or pasted text, which the reading asks for a slice at a time, so that the
// page then gets a promise. {view} with the new table, or {problems}.
val ReadTableForPage(val from)
{
    const val folder = from["folder"];
    const std::vector<std::string> problems = ReadTableFromPage(
        TheWorkbench(),
        {.folder = folder.isString() ? std::optional(folder.as<std::string>()) : std::nullopt,
         .countText = from["count"].as<std::string>()});
    val answer = val::object();
    if (!problems.empty()) {
        answer.set("problems", Texts(problems));
    } else {
        answer.set("view", View(from["rows"], true));
    }
    return answer;
}

val SetScale(const std::string& key, val rows)
{
    return Changed(TheWorkbench().SetScale(key), rows);
}

val SetLevel(double level, val rows)
{
    return Changed(TheWorkbench().SetLevel(level), rows);
}

val SetPrior(double position, const std::string& text, val rows)
{
    return Changed(TheWorkbench().SetPriorWeight(static_cast<std::size_t>(position), text), rows);
}

val MakePriorsEqual(val rows)
{
    TheWorkbench().MakePriorsEqual();
    val answer = val::object();
    answer.set("view", View(rows, true));
    return answer;
}

// The rows and prior fields from `from` on, for a page that shows more of a long table.
val MoreRows(double from, val count)
{
    val answer = val::object();
    answer.set("rows", Rows(TheWorkbench(), static_cast<std::size_t>(from), Count(count)));
    answer.set("priors", Priors(TheWorkbench(), static_cast<std::size_t>(from), Count(count)));
    return answer;
}

// The table in each of `keys` (Workbench::Export), by key.
val ExportTable(val keys)
{
    val texts = val::object();
    const auto count = keys["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        const std::string key = keys[i].as<std::string>();
        texts.set(key, val(TheWorkbench().Export(key)));
    }
    return texts;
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
}

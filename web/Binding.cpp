// The module's one entry point for the page: a run of "Load Data File", its steps returned as
// plain JavaScript objects.
#include "web/PageHost.h"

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

} // namespace

} // namespace selvane::web

EMSCRIPTEN_BINDINGS(selvane)
{
    emscripten::function("runAnalysis", &selvane::web::RunForPage);
}

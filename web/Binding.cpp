// The module's one entry point for the page: a run of "Load Data File", its steps returned as
// plain JavaScript objects.
#include "web/PageHost.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace {

using emscripten::val;
using selvane::web::PageStep;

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

// `file` is a string, or null while the page only asks whether to open its file chooser.
val Run(std::string countText, val file, std::string date, std::string time, std::string results)
{
    selvane::web::PageRequest request{std::move(countText), std::nullopt, std::move(date),
                                      std::move(time), std::move(results)};
    if (file.isString()) {
        request.file = file.as<std::string>();
    }
    const std::vector<PageStep> run = selvane::web::RunFromPage(std::move(request));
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

EMSCRIPTEN_BINDINGS(selvane)
{
    emscripten::function("run", &Run);
}

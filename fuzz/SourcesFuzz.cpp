// The one way in for sources of any shape, on arbitrary bytes: the first byte chooses the BIC
// convention, the rest is cut at each form feed into sources read one after the other, as
// files named on the command line are. Each source's format is picked by its head (an Mplus
// output, a Stata table, else a table), and the joined models' records, written as CSV, must
// read back to the same models.

#include "analysis/evidence/Evidence.h"
#include "analysis/reading/Sources.h"
#include "analysis/reading/TableReader.h"
#include "analysis/text/TextLines.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReadChecks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace selvane;
using selvane::fuzz::Require;

constexpr BicConvention kConventions[] = {BicConvention::Unstated, BicConvention::LowerIsBetter,
                                          BicConvention::HigherIsBetter, BicConvention::Unstated};
constexpr std::size_t kMostSources = 8;

// Names whose stems repeat in pairs ("a/0.out", "b/0.out", "c/1.out"), so that Mplus outputs
// whose titles repeat are named after their stems or, where those repeat too, whole.
std::string SourceName(std::size_t i)
{
    return std::string(1, static_cast<char>('a' + i)) + "/" + std::to_string(i / 2) + ".out";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const ReadOptions options{.convention = kConventions[data[0] % 4]};
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::map<std::string, std::string_view> texts;
    std::vector<NamedSource> sources;
    while (sources.size() < kMostSources) {
        const std::size_t cut = sources.size() + 1 < kMostSources ? rest.find('\f') : rest.npos;
        sources.push_back({SourceName(sources.size())});
        texts[sources.back().name] = rest.substr(0, cut);
        if (cut == rest.npos) {
            break;
        }
        rest.remove_prefix(cut + 1);
    }
    const SourceOpener open = [&texts](const std::string& name) -> OpenedLines {
        return std::make_unique<StreamLineSource>(
            std::make_unique<std::istringstream>(std::string(texts.at(name))));
    };
    const ModelTable table = ReadSources(sources, open, options);

    for (const ReadNote& note : table.notes) {
        // One source is named by the caller, and its notes name their lines alone.
        const std::string& file =
            sources.size() == 1 && note.file.empty() ? sources.front().name : note.file;
        Require(texts.contains(file), "every note names its source");
        Require(sources.size() == 1 || !note.file.empty(),
                "every note of several sources names its source");
        Require(note.line >= 1 && note.line <= fuzz::LineCount(texts.at(file)),
                "every note names a line of its source");
    }
    for (const ReadProblem& problem : table.problems) {
        Require(texts.contains(problem.file), "every problem names its source");
        Require(problem.line <= fuzz::LineCount(texts.at(problem.file)),
                "every problem names a line of its source, or none");
    }
    Require(table.Usable() != table.models.empty(), "models exactly when there is no problem");
    if (!table.Usable()) {
        return 0;
    }
    const auto computed = EvidenceTable::Compute(table, EvidenceSettings{});
    if (const auto* evidence = std::get_if<EvidenceTable>(&computed)) {
        fuzz::CheckRoundTrip(*evidence);
    }
    return 0;
}

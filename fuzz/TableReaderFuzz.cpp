// The careful reader and the evidence table on arbitrary bytes: the first byte chooses the
// scale and the confidence level, the rest is the data.

#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/TableReader.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace selvane;
using selvane::fuzz::Require;

// The lines of the data as the line source counts them: CR LF, LF and CR each end one, and
// text after the last line end is a line too.
std::size_t LineCount(std::string_view bytes)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++lines;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else if (i + 1 == bytes.size()) {
            ++lines;
        }
    }
    return lines;
}

// A cell of a readable table shows a number or exponent text, never an infinity or NaN.
bool ShowsANumber(const std::string& cell)
{
    return !cell.empty() && cell.find("inf") == std::string::npos &&
           cell.find("nan") == std::string::npos && cell.find_first_of("0123456789") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const EvidenceSettings settings{kEvidenceScales[data[0] % 4], 0.5 + (data[0] >> 2) / 129.0};
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ModelTable table = ReadCarefully(bytes);

    const std::size_t lines = LineCount(bytes);
    for (const ReadNote& note : table.notes) {
        Require(note.line >= 1 && note.line <= lines, "every note names a line of the data");
    }
    for (const ReadProblem& problem : table.problems) {
        Require(problem.line <= lines, "every problem names a line of the data, or none");
    }
    Require(table.Usable() != table.models.empty(), "models exactly when there is no problem");
    if (!table.Usable()) {
        return 0;
    }
    auto computed = EvidenceTable::Compute(table, settings);
    if (std::holds_alternative<std::string>(computed)) {
        return 0;
    }
    const EvidenceTable& evidence = std::get<EvidenceTable>(computed);
    double sum = 0.0;
    for (std::size_t k = 1; k <= evidence.Size(); ++k) {
        const EvidenceRow row = evidence.ByRank(k);
        Require(std::isfinite(row.log10Posterior) && std::isfinite(row.log10BayesFactor),
                "the log10 columns are finite");
        sum += row.posterior;
        const ReadableRow text = Readable(evidence, row);
        for (const std::string* cell :
             {&text.deltaBic, &text.prior, &text.posterior, &text.cumulative, &text.bayesFactor}) {
            Require(ShowsANumber(*cell), "a readable number is a number");
        }
        Require(text.posterior.find_first_not_of("0.") != std::string::npos,
                "no posterior reads as a false 0");
    }
    Require(std::fabs(sum - 1.0) <= 1e-9, "the posteriors add up to 1");
    Require(evidence.ByRank(evidence.Size()).cumulativePosterior == 1.0,
            "the last cumulative posterior is exactly 1");
    return 0;
}

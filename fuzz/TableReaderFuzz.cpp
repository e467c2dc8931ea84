// The careful reader and the evidence table on arbitrary bytes: the first byte chooses the
// scale and the confidence level, the rest is the data. The evidence is held against its
// computation in long double (fuzz/EvidenceReference.h), and its records, written as CSV,
// must read back to the same models.

#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/TableReader.h"
#include "fuzz/EvidenceReference.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReadChecks.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace selvane;
using selvane::fuzz::LineCount;
using selvane::fuzz::Require;

// A cell of a readable table shows a number or exponent text, never an infinity or NaN.
bool ShowsANumber(const std::string& cell)
{
    return !cell.empty() && cell.find("inf") == std::string::npos &&
           cell.find("nan") == std::string::npos && cell.find_first_of("0123456789") == 0;
}

// Each model's own columns against the reference: ΔBIC, prior, posterior (as a log where a
// double has no room for it), the reference model and the ties.
void CheckModels(const EvidenceTable& evidence, const fuzz::ReferenceEvidence& r)
{
    std::size_t tied = 0;
    for (std::size_t i = 0; i < evidence.Size(); ++i) {
        const EvidenceRow row = evidence.ByPosition(i);
        Require(row.model == i && evidence.ByRank(row.rank).model == i,
                "a model's row by position and by rank agree");
        const long double tolerance = fuzz::LnTolerance(r, i);
        Require(std::fabs(row.deltaBic - r.deltaBic[i]) <= 1e-15L * r.deltaBic[i],
                "ΔBIC as in long double");
        const long double prior = std::exp(r.lnPrior[i]);
        Require(std::fabs(row.prior - prior) <= prior * tolerance + DBL_TRUE_MIN,
                "each prior as in long double");
        const long double posterior = std::exp(r.lnPosterior[i]);
        Require(std::fabs(row.posterior - posterior) <=
                    posterior * 1.01L * tolerance + DBL_TRUE_MIN,
                "each posterior as in long double");
        Require(std::fabs(row.log10Posterior -
                          r.lnPosterior[i] / std::numbers::ln10_v<long double>) <= tolerance,
                "each log10 posterior as in long double");
        Require(row.reference == (i == r.reference),
                "the reference is the first of the smallest BICs");
        Require(row.tied == (r.sameBic[i] > 1), "tied exactly when another model has its BIC");
        tied += row.tied ? 1 : 0;
    }
    Require(evidence.TiedModels() == tied, "the count of tied models");
}

// The ranks, the cumulative posteriors and the confidence set against the reference.
void CheckRanks(const EvidenceTable& evidence, const fuzz::ReferenceEvidence& r)
{
    const std::size_t count = evidence.Size();
    const double level = evidence.Settings().level;
    long double cumulative = 0.0L;
    long double cumulativeTolerance = 0.0L;
    std::size_t surelyReached = count; // the fewest models that reach the level beyond doubt
    std::size_t maybeReached = count;  // the fewest that may reach it within rounding
    std::size_t reached = count;       // by the table's own cumulative column
    double previous = 0.0;
    for (std::size_t k = 1; k <= count; ++k) {
        const EvidenceRow row = evidence.ByRank(k);
        const std::size_t i = row.model;
        const long double tolerance = fuzz::LnTolerance(r, i);
        if (k > 1) {
            const std::size_t above = evidence.ByRank(k - 1).model;
            Require(r.lnPosterior[above] >=
                        r.lnPosterior[i] - tolerance - fuzz::LnTolerance(r, above),
                    "ranked by posterior");
            Require(evidence.Model(above).bic != evidence.Model(i).bic ||
                        r.lnPrior[above] != r.lnPrior[i] || above < i,
                    "models with the same BIC and prior in the order of the data");
        }
        const long double posterior = std::exp(r.lnPosterior[i]);
        cumulative += posterior;
        cumulativeTolerance += posterior * tolerance + 4.0L * DBL_EPSILON;
        Require(std::fabs(row.cumulativePosterior - cumulative) <= cumulativeTolerance,
                "each cumulative posterior as in long double");
        Require(row.cumulativePosterior >= previous && row.cumulativePosterior <= 1.0,
                "the cumulative posterior grows, and never past 1");
        previous = row.cumulativePosterior;
        if (maybeReached == count && cumulative >= level - cumulativeTolerance) {
            maybeReached = k;
        }
        if (surelyReached == count && cumulative >= level + cumulativeTolerance) {
            surelyReached = k;
        }
        if (reached == count && row.cumulativePosterior >= level) {
            reached = k;
        }
        Require(row.inConfidenceSet == (k <= evidence.ConfidenceSetSize()),
                "the confidence set is the top-ranked models");
    }
    Require(previous == 1.0, "the last cumulative posterior is exactly 1");
    // The set is the fewest top-ranked models whose cumulative posterior reaches the level.
    // By the table's own column the rule is exact, so that a level reached exactly (two tied
    // models at 0.5) holds it to "reaches", not "exceeds". Where the long double cumulative
    // lies within rounding of the level, either size is right.
    Require(evidence.ConfidenceSetSize() == reached,
            "the confidence set reaches the level by the cumulative column");
    Require(evidence.ConfidenceSetSize() >= maybeReached &&
                evidence.ConfidenceSetSize() <= surelyReached,
            "the confidence set's size as in long double");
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

    std::vector<double> bics;
    for (const ModelRow& model : evidence.Models().models) {
        bics.push_back(model.bic);
    }
    const fuzz::ReferenceEvidence reference = fuzz::ComputeReference(bics, evidence.Priors());
    CheckModels(evidence, reference);
    CheckRanks(evidence, reference);
    fuzz::CheckRoundTrip(evidence);
    return 0;
}

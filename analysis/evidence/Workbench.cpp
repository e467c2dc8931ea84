/*
 * Holds the evidence table a person adjusts, together with its scale, level and prior weights, and
 * recomputes it on each change. Every setter builds the new settings or weights and hands them to
 * TryChange. TryChange computes a whole new EvidenceTable from the shared models and replaces
 * m_settings and m_evidence only when that succeeds, so a failed change leaves the table that was
 * shown. Load is the only way in, and until it succeeds every change is refused.
 */
#include "analysis/evidence/Workbench.h"

#include "analysis/formats/EvidenceFormats.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/Utf8.h"

#include <cmath>
#include <utility>
#include <variant>

namespace selvane {

std::optional<std::string> Workbench::Load(ModelTable table,
                                           std::vector<ReadingDifference> differences)
{
    // On failure neither m_evidence nor m_differences is touched.
    auto computed = EvidenceTable::Compute(std::move(table), m_settings);
    if (auto* problem = std::get_if<std::string>(&computed)) {
        return std::move(*problem);
    }
    m_evidence.emplace(std::get<EvidenceTable>(std::move(computed)));
    m_differences = std::move(differences);
    return std::nullopt;
}

std::optional<std::string> Workbench::SetScale(std::string_view key)
{
    const std::optional<EvidenceScale> scale = ScaleNamed(key);
    if (!scale) {
        return "there is no evidence scale \"" + std::string(key) + "\".";
    }
    // The current weights are passed on, so changing the scale keeps the chosen priors.
    return TryChange({*scale, m_settings.level}, CurrentWeights());
}

std::optional<std::string> Workbench::SetLevel(double level)
{
    return TryChange({m_settings.scale, level}, CurrentWeights());
}

std::optional<std::string> Workbench::SetPriorWeight(std::size_t position, std::string_view text)
{
    // Checked first because Models() dereferences m_evidence.
    if (!HasTable() || position >= Models().size()) {
        return std::string("there is no such model.");
    }
    const std::string name = "\"" + Models()[position].name + "\"";
    // Built before the change, so the message quotes the weight the table still uses.
    const std::string keeps = " The table still uses " + PriorWeightText(position) + ".";
    // A weight as people type it: with a decimal point or, as in much of Europe, a comma.
    const std::optional<double> weight = DecimalValueEitherMark(Trimmed(text));
    if (!weight) {
        return "The prior weight of " + name + " must be a number above 0, and \"" +
               std::string(Trimmed(text)) + "\" is not a number." + keeps;
    }
    // !(w > 0) also refuses NaN; isfinite refuses infinity.
    if (!(*weight > 0.0) || !std::isfinite(*weight)) {
        return "The prior weight of " + name + " must be above 0, and " +
               std::string(Trimmed(text)) +
               " is not: a model with no prior probability could never be chosen." + keeps;
    }
    // Every model has a weight on the page (1 until changed): by the prior rule, weights.
    PriorWeights weights = CurrentWeights();
    // Empty weights mean equal priors, so they are spelled out as 1 per model before one of them
    // is set: with 3 models, typing "2,5" for position 1 gives {1, 2.5, 1}.
    if (weights.empty()) {
        weights.assign(Models().size(), 1.0);
    }
    weights[position] = *weight;
    // Weights that come out all equal, such as {1, 1, 1} after a weight is set back to 1, go back
    // to the empty form, so the table reads them as equal priors.
    if (WeightsAreEqual(weights)) {
        weights.clear();
    }
    return TryChange(m_settings, std::move(weights));
}

void Workbench::MakePriorsEqual()
{
    // Empty weights mean equal priors; if the table cannot be computed, the error is dropped and
    // the table shown stays.
    TryChange(m_settings, {});
}

PriorWeights Workbench::CurrentWeights() const
{
    return HasTable() ? m_evidence->Priors() : PriorWeights();
}

std::string Workbench::PriorWeightText(std::size_t position) const
{
    const PriorWeights weights = CurrentWeights();
    // With equal priors each field shows "1", the same value SetPriorWeight assumes for a model
    // that has not been changed.
    return weights.empty() ? std::string("1") : ShortestDecimal(weights[position]);
}

std::string Workbench::Export(std::string_view key) const
{
    if (!m_evidence) {
        return {};
    }
    // "methods" is checked first because FormatNamed does not know that key.
    if (key == "methods") {
        return MethodsText(*m_evidence);
    }
    const std::optional<TableFormat> format = FormatNamed(key);
    // With the reader's notes, which the plain-text table prints under it, as selvane-report's.
    return format ? EvidenceText(*m_evidence, *format, {.notes = m_evidence->Models().notes})
                  : std::string();
}

std::optional<std::string> Workbench::TryChange(const EvidenceSettings& settings,
                                                PriorWeights weights)
{
    if (!HasTable()) {
        return std::string("there is no table of models yet.");
    }
    auto computed =
        EvidenceTable::Compute(m_evidence->SharedModels(), std::move(weights), settings);
    if (auto* problem = std::get_if<std::string>(&computed)) {
        return std::move(*problem);
    }
    // Settings and table are replaced together and only on success, so m_settings always describes
    // m_evidence.
    m_settings = settings;
    m_evidence.emplace(std::get<EvidenceTable>(std::move(computed)));
    return std::nullopt;
}

} // namespace selvane

/*
 * Holds the page's models, chosen settings and prior weights together with the evidence table
 * computed from them, and changes any of them only when a new table can be computed. Each change
 * swaps its new value in and calls Recompute; on a problem, Show puts the old models back and
 * Settle the old priors. Recompute stores the settings and the table only when it succeeds.
 */
#include "web/Workbench.h"

#include "analysis/formats/EvidenceFormats.h"
#include "analysis/text/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace selvane::web {

namespace {

// Strips spaces and tabs from both ends, so " 2,5\t" gives "2,5" (first 1, last 3, length 3);
// blank or empty text gives an empty view.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<std::string> Workbench::Show(ModelTable table,
                                           std::vector<ReadingDifference> differences)
{
    // The old models are kept so that a table that fails to compute can be undone; the differences
    // are replaced only once it succeeds.
    ModelTable before = std::exchange(m_models, std::move(table));
    std::optional<std::string> problem = Recompute(m_settings);
    if (problem) {
        m_models = std::move(before);
    } else {
        m_differences = std::move(differences);
    }
    return problem;
}

std::optional<std::string> Workbench::SetScale(std::string_view key)
{
    const std::optional<EvidenceScale> scale = ScaleNamed(key);
    if (!scale) {
        return "there is no evidence scale \"" + std::string(key) + "\".";
    }
    // Only the scale changes; the level and a copy of the priors go through Settle as they are.
    return Settle({*scale, m_settings.level}, m_models.priors);
}

std::optional<std::string> Workbench::SetLevel(double level)
{
    return Settle({m_settings.scale, level}, m_models.priors);
}

std::optional<std::string> Workbench::SetPriorWeight(std::size_t position, std::string_view text)
{
    if (position >= m_models.models.size()) {
        return std::string("there is no such model.");
    }
    const std::string name = "\"" + m_models.models[position].name + "\"";
    // Built before any change, so it quotes the weight that stays in force when this one is
    // refused.
    const std::string keeps = " The table still uses " + PriorWeightText(position) + ".";
    // A weight as people type it: with a decimal point or, as in much of Europe, a comma.
    const std::optional<double> weight = DecimalValueEitherMark(Trimmed(text));
    if (!weight) {
        return "The prior weight of " + name + " must be a number above 0, and \"" +
               std::string(Trimmed(text)) + "\" is not a number." + keeps;
    }
    // The negated comparison also rejects NaN, and isfinite rejects infinity.
    if (!(*weight > 0.0) || !std::isfinite(*weight)) {
        return "The prior weight of " + name + " must be above 0, and " +
               std::string(Trimmed(text)) +
               " is not: a model with no prior probability could never be chosen." + keeps;
    }
    std::vector<double> priors = m_models.priors;
    // No priors stands for equal ones: with three models, typing 2 for the second gives {1, 2, 1}.
    if (priors.empty()) {
        priors.assign(m_models.models.size(), 1.0);
    }
    priors[position] = *weight;
    // Weights that are all equal are equal priors, and the table says so.
    if (std::all_of(priors.begin(), priors.end(),
                    [&](double prior) { return prior == priors.front(); })) {
        // Typing 1 back gives {1, 1, 1}, and {2, 2, 2} is cleared too, since only ratios count.
        priors.clear();
    }
    return Settle(m_settings, std::move(priors));
}

void Workbench::MakePriorsEqual()
{
    Settle(m_settings, {});
}

std::string Workbench::PriorWeightText(std::size_t position) const
{
    return m_models.priors.empty() ? std::string("1") : ShortestDecimal(m_models.priors[position]);
}

std::string Workbench::Export(std::string_view key) const
{
    if (!m_evidence) {
        return {};
    }
    if (key == "methods") {
        return MethodsText(*m_evidence);
    }
    const std::optional<TableFormat> format = FormatNamed(key);
    return format ? EvidenceText(*m_evidence, *format) : std::string();
}

std::optional<std::string> Workbench::Settle(const EvidenceSettings& settings,
                                             std::vector<double> priors)
{
    std::vector<double> before = std::exchange(m_models.priors, std::move(priors));
    std::optional<std::string> problem = Recompute(settings);
    if (problem) {
        m_models.priors = std::move(before);
    }
    return problem;
}

std::optional<std::string> Workbench::Recompute(const EvidenceSettings& settings)
{
    auto computed = EvidenceTable::Compute(m_models, settings);
    if (auto* problem = std::get_if<std::string>(&computed)) {
        return std::move(*problem);
    }
    // Stored only after Compute succeeds, so a refused scale or level leaves the old one in force.
    m_settings = settings;
    m_evidence.emplace(std::get<EvidenceTable>(std::move(computed)));
    return std::nullopt;
}

} // namespace selvane::web

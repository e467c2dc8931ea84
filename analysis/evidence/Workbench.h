#pragma once

#include "analysis/evidence/Evidence.h"
#include "analysis/reading/ModelTable.h"
#include "analysis/reading/ReadingDifferences.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvane {

// The evidence table that a person changes as they look at it, as the page does: the models
// last read by the careful reader, the scale, the level and the prior weights chosen, and
// the table derived from them. A change that cannot be made leaves everything as it was, so
// that a table that holds is always shown.
class Workbench {
public:
    // A usable table that the careful reader made, and where the report read the same data
    // otherwise. The priors start as the data gives them; the scale and level stay as chosen.
    // Nothing, or why the table cannot be computed: the one before then stays.
    std::optional<std::string> Load(ModelTable table, std::vector<ReadingDifference> differences);

    bool HasTable() const { return m_evidence.has_value(); }
    // Only while HasTable().
    const EvidenceTable& Evidence() const { return *m_evidence; }
    const std::vector<ModelRow>& Models() const { return m_evidence->Models().models; }
    const std::vector<ReadingDifference>& Differences() const { return m_differences; }

    // Each gives nothing when the table now follows it, or why not, worded for the user.
    std::optional<std::string> SetScale(std::string_view key);
    std::optional<std::string> SetLevel(double level);
    // The prior weight of the model at `position` from the text typed into its field; the
    // weights are normalised, so only their ratios count.
    std::optional<std::string> SetPriorWeight(std::size_t position, std::string_view text);
    void MakePriorsEqual();

    // The text of the prior weight of the model at `position`, for its field.
    std::string PriorWeightText(std::size_t position) const;

    // The table in a format of `selvane-report --format` ("csv", "svg", "markdown",
    // "latex", "html", "table"), or "methods" for its methods paragraph; empty for a key
    // it does not know.
    std::string Export(std::string_view key) const;

private:
    // The table of the models shown with these settings and weights in place of the one
    // shown; or why there is none, and then the one shown stays.
    PriorWeights CurrentWeights() const;
    std::optional<std::string> TryChange(const EvidenceSettings& settings, PriorWeights weights);

    std::vector<ReadingDifference> m_differences;
    EvidenceSettings m_settings;
    std::optional<EvidenceTable> m_evidence;
};

} // namespace selvane

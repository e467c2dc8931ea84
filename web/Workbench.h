#pragma once

#include "analysis/evidence/Evidence.h"
#include "analysis/reading/ModelTable.h"
#include "analysis/reading/ReadingDifferences.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::web {

// The page's evidence table: the models last read by the careful reader, the scale, the
// level and the prior weights chosen on the page, and the table derived from them. A
// change that cannot be made leaves everything as it was, so the page keeps showing a
// table that holds.
class Workbench {
public:
    Workbench() = default;
    // The evidence table points into the models held here.
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // A usable table that the careful reader made, and where the report read the same data
    // otherwise. The priors start as the data gives them; the scale and level stay as chosen.
    // Nothing, or why the table cannot be computed: the one before then stays.
    std::optional<std::string> Show(ModelTable table, std::vector<ReadingDifference> differences);

    bool HasTable() const { return m_evidence.has_value(); }
    // Only while HasTable().
    const EvidenceTable& Evidence() const { return *m_evidence; }
    const ModelTable& Models() const { return m_models; }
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
    // The table with these settings and priors, or why there is none and the table stays.
    std::optional<std::string> Settle(const EvidenceSettings& settings, std::vector<double> priors);
    // The table of the models held, with `settings`, in place of the one shown; or why there
    // is none, and then the one shown stays, as it points into the models, which a caller
    // that changed them puts back.
    std::optional<std::string> Recompute(const EvidenceSettings& settings);

    ModelTable m_models;
    std::vector<ReadingDifference> m_differences;
    EvidenceSettings m_settings;
    std::optional<EvidenceTable> m_evidence;
};

} // namespace selvane::web

#pragma once

#include "analysis/evidence/Priors.h"
#include "analysis/reading/ModelTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace selvane {

// The published scales that put the evidence of a Bayes factor into words.
enum class EvidenceScale {
    Raftery1995,        // on ΔBIC: 2, 6, 10
    KassRaftery1995,    // on B: 3, 20, 150
    Jeffreys1961,       // on B at powers of √10
    LeeWagenmakers2013, // on B: 3, 10, 30, 100
};

inline constexpr EvidenceScale kEvidenceScales[] = {
    EvidenceScale::Raftery1995, EvidenceScale::KassRaftery1995, EvidenceScale::Jeffreys1961,
    EvidenceScale::LeeWagenmakers2013};

struct ScaleDescription {
    std::string_view key;      // the name an option takes: "raftery"
    std::string_view title;    // "Raftery (1995)"
    std::string_view measures; // "ΔBIC" or "the Bayes factor B"
    // The scale in words, ending in its rule for a value on a cut-off.
    std::string_view summary;
};

const ScaleDescription& Describe(EvidenceScale scale);

// The scale whose key is `key`, if any.
std::optional<EvidenceScale> ScaleNamed(std::string_view key);

// The label of the evidence for the best model against one this far behind it; a value
// on a cut-off takes the lower label.
std::string_view EvidenceLabel(EvidenceScale scale, double deltaBic);

// The label of the model that the others are measured against.
inline constexpr std::string_view kReferenceLabel = "reference";

struct EvidenceSettings {
    EvidenceScale scale = EvidenceScale::Raftery1995;
    // The confidence set reaches at least this cumulative posterior probability.
    double level = 0.95;
};

// Everything the evidence table says of one model, derived from what was read.
struct EvidenceRow {
    std::size_t model = 0; // its position in the data, from 0
    std::size_t rank = 0;  // 1 for the most probable model
    double deltaBic = 0.0;
    double prior = 0.0; // 0 where it is too small for a double
    double log10Prior = 0.0;
    double posterior = 0.0; // 0 where it is too small for a double
    double log10Posterior = 0.0;
    double cumulativePosterior = 0.0;
    double bayesFactor = 1.0; // infinity where it is too large for a double
    double log10BayesFactor = 0.0;
    bool inConfidenceSet = false;
    bool tied = false;      // another model has the same BIC
    bool reference = false; // the model with the smallest BIC, the first of any tied
    std::string_view evidence;
};

// The evidence for a set of models: posterior probabilities from the BICs and the priors,
// computed in log space so that nothing overflows or turns into a false 0, ranks,
// cumulative posteriors, the confidence set and the labels. It owns what it is computed
// from: the models, shared and never changed, and its own prior weights. It keeps only the
// order of the models and their cumulative posteriors; every row is derived when asked for.
class EvidenceTable {
public:
    // A problem worded for the user, or the table of `table`'s models with its priors
    // (weights by the prior rule of Priors.h, or equal where it has none).
    static std::variant<EvidenceTable, std::string> Compute(ModelTable table,
                                                            const EvidenceSettings& settings);
    // The same with other prior weights (none for equal priors) for the same models: a
    // change of priors or settings shares the models rather than copying them.
    static std::variant<EvidenceTable, std::string> Compute(std::shared_ptr<const ModelTable> table,
                                                            PriorWeights priors,
                                                            const EvidenceSettings& settings);

    std::size_t Size() const { return m_order.size(); }
    const EvidenceSettings& Settings() const { return m_settings; }
    // The models as read, with the reader's notes.
    const ModelTable& Models() const { return *m_table; }
    const std::shared_ptr<const ModelTable>& SharedModels() const { return m_table; }
    const ModelRow& Model(std::size_t position) const { return m_table->models[position]; }
    // The number of parameters of the model at `position`, where the data gives them.
    std::optional<double> Parameters(std::size_t position) const;
    // The fit beside the BIC of the model at `position`, where the data gives it.
    std::optional<double> SampleSize(std::size_t position) const;
    std::optional<double> LogLikelihood(std::size_t position) const;
    std::optional<double> Classes(std::size_t position) const;
    std::optional<double> Entropy(std::size_t position) const;
    // The sample-size adjusted BIC, as given or else −2 log L + k ln((n + 2) / 24), and the
    // consistent AIC, −2 log L + k (ln n + 1), where log L, k and n are known. Descriptive
    // only: the posteriors and Bayes factors rest on the BIC alone.
    std::optional<double> Sabic(std::size_t position) const;
    bool SabicGiven(std::size_t position) const; // as read, not computed
    // Whether the model's BIC was computed from its log L, k and n, the data giving none.
    bool BicComputed(std::size_t position) const;
    std::optional<double> Caic(std::size_t position) const;
    // The prior weights the table was computed with; empty for equal priors.
    const PriorWeights& Priors() const { return m_priors; }
    bool PriorsGiven() const { return !m_priors.empty(); }
    bool ParametersGiven() const { return !m_table->parameters.empty(); }
    std::size_t ConfidenceSetSize() const { return m_setSize; }
    std::size_t TiedModels() const { return m_tiedCount; }

    // The row of the model ranked `rank` (from 1).
    EvidenceRow ByRank(std::size_t rank) const;
    // The row of the model at `position` in the data (from 0).
    EvidenceRow ByPosition(std::size_t position) const;

private:
    EvidenceTable(std::shared_ptr<const ModelTable> table, PriorWeights priors,
                  const EvidenceSettings& settings);
    void Rank(std::vector<std::pair<double, std::uint32_t>> logWeight);
    void FindTies();
    EvidenceRow Row(std::size_t rankIndex, std::size_t position) const;
    double LogPrior(std::size_t position) const;
    double DeltaBic(std::size_t position) const;

    std::shared_ptr<const ModelTable> m_table;
    PriorWeights m_priors;
    EvidenceSettings m_settings;
    std::vector<std::uint32_t> m_order;  // positions by rank
    std::vector<std::uint32_t> m_rankOf; // rank index by position
    std::vector<double> m_cumulative;    // by rank
    std::vector<bool> m_tied;            // by position
    std::size_t m_reference = 0;
    double m_logPriorSum = 0.0; // ln of the sum of the priors, each divided by the largest
    double m_largestPrior = 1.0;
    double m_logEqualPrior = 0.0;
    double m_logNormaliser = 0.0;
    std::size_t m_setSize = 0;
    std::size_t m_tiedCount = 0;
};

} // namespace selvane

// The methods paragraph for a paper, with its references in APA style (7th edition).

#include "analysis/Version.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/formats/Forms.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/LineEnd.h"

#include <array>

namespace selvane {

namespace {

// The scale's cut-offs and labels, as the paragraph words them.
std::string_view ScaleWords(EvidenceScale scale)
{
    // Every scale named here has its own case. The empty return below is only reached by a value
    // outside these enumerators.
    switch (scale) {
    case EvidenceScale::Raftery1995:
        return "Raftery (1995), on ΔBIC: up to 2 weak, 2 to 6 positive, 6 to 10 strong and "
               "above 10 very strong";
    case EvidenceScale::KassRaftery1995:
        return "Kass and Raftery (1995), on the Bayes factor: up to 3 not worth more than a "
               "bare mention, 3 to 20 positive, 20 to 150 strong and above 150 very strong";
    case EvidenceScale::Jeffreys1961:
        return "Jeffreys (1961), on the Bayes factor: up to 3.16 barely worth mentioning, 3.16 "
               "to 10 substantial, 10 to 31.6 strong, 31.6 to 100 very strong and above 100 "
               "decisive";
    case EvidenceScale::LeeWagenmakers2013:
        return "Lee and Wagenmakers (2013), on the Bayes factor: up to 3 anecdotal, 3 to 10 "
               "moderate, 10 to 30 strong, 30 to 100 very strong and above 100 extreme";
    }
    return {};
}

// The sentence on the SABIC and the CAIC where the tables show them; empty where not.
std::string CriteriaSentence(const forms::ShownCriteria& shown)
{
    // The sentence starts with a blank because it is appended right after the previous sentence.
    // The verb agrees with the count: with only the CAIC shown, it reads " The consistent AIC
    // (...), with log L ... is reported as descriptive only".
    if (!shown.sabic && !shown.caic) {
        return {};
    }
    std::string sentence = " The ";
    if (shown.sabic) {
        sentence += "sample-size adjusted BIC (SABIC; Sclove, 1987), as given or computed as "
                    "−2 log L + k ln((n + 2) / 24),";
    }
    if (shown.caic) {
        // The joining words are added only when the SABIC part came first.
        sentence += shown.sabic ? " and the " : "";
        sentence += "consistent AIC (CAIC; Bozdogan, 1987), −2 log L + k (ln n + 1),";
    }
    return sentence +
           " with log L the maximised log-likelihood, k the number of parameters and "
           "n the number of observations, " +
           (shown.sabic && shown.caic ? "are" : "is") +
           " reported as descriptive only: the posterior probabilities and Bayes factors rest "
           "on the BIC alone.";
}

// The references: those every paragraph cites, the scale's own, and those of the SABIC and
// the CAIC where the tables show them.
std::string References(EvidenceScale scale, const forms::ShownCriteria& shown)
{
    struct Reference {
        std::string_view key;
        std::string_view text;
    };
    // The entries are kept in alphabetical order of first author. The loop below filters them
    // without sorting, so this order is the printed order.
    static constexpr std::array<Reference, 8> kReferences = {{
        {"bozdogan",
         "Bozdogan, H. (1987). Model selection and Akaike's Information Criterion (AIC): The "
         "general theory and its analytical extensions. Psychometrika, 52(3), 345–370. "
         "https://doi.org/10.1007/BF02294361"},
        {"burnham",
         "Burnham, K. P., & Anderson, D. R. (2002). Model selection and multimodel inference: A "
         "practical information-theoretic approach (2nd ed.). Springer. "
         "https://doi.org/10.1007/b97636"},
        {"jeffreys", "Jeffreys, H. (1961). Theory of probability (3rd ed.). Clarendon Press."},
        {"kass-raftery",
         "Kass, R. E., & Raftery, A. E. (1995). Bayes factors. Journal of the American Statistical "
         "Association, 90(430), 773–795. https://doi.org/10.1080/01621459.1995.10476572"},
        {"lee-wagenmakers",
         "Lee, M. D., & Wagenmakers, E.-J. (2013). Bayesian cognitive modeling: A practical "
         "course. Cambridge University Press. https://doi.org/10.1017/CBO9781139087759"},
        {"raftery",
         "Raftery, A. E. (1995). Bayesian model selection in social research. Sociological "
         "Methodology, 25, 111–163. https://doi.org/10.2307/271063"},
        {"schwarz",
         "Schwarz, G. (1978). Estimating the dimension of a model. The Annals of Statistics, 6(2), "
         "461–464. https://doi.org/10.1214/aos/1176344136"},
        {"sclove",
         "Sclove, S. L. (1987). Application of model-selection criteria to some problems in "
         "multivariate analysis. Psychometrika, 52(3), 333–343. "
         "https://doi.org/10.1007/BF02294360"},
    }};
    // Two line ends first, so the references form a paragraph of their own after the methods text.
    std::string text = std::string(kLineEnd) + std::string(kLineEnd) + "References" +
                       std::string(kLineEnd) + std::string(kLineEnd);
    for (const Reference& reference : kReferences) {
        // Burnham, Kass and Raftery, Raftery, and Schwarz are cited by the fixed sentences of
        // every paragraph, so they are always listed. Each entry is tested once, so a scale whose
        // key equals one of these is still printed only once.
        const bool cited = reference.key == "burnham" || reference.key == "kass-raftery" ||
                           reference.key == "raftery" || reference.key == "schwarz" ||
                           reference.key == Describe(scale).key ||
                           (reference.key == "sclove" && shown.sabic) ||
                           (reference.key == "bozdogan" && shown.caic);
        if (cited) {
            text += std::string(reference.text) + std::string(kLineEnd);
        }
    }
    return text;
}

} // namespace

// Builds one paragraph from the table, then adds the references. The paragraph gives the model
// count, how the priors were set (PriorsGiven), the scale's wording and the confidence set. It
// ends with the criteria sentence and the program version.
std::string MethodsText(const EvidenceTable& table)
{
    const EvidenceScale scale = table.Settings().scale;
    const std::string level = forms::LevelPercent(table.Settings().level);
    std::string text =
        "The " + std::to_string(table.Size()) +
        " candidate models were compared by the Bayesian Information Criterion (BIC; Schwarz, "
        "1978). Each model's ΔBIC is its BIC minus the smallest BIC of the set. Posterior model "
        "probabilities were approximated from the BICs as each model's prior probability times "
        "exp(−ΔBIC/2), normalised to add up to 1 over the set (Raftery, 1995), with " +
        std::string(table.PriorsGiven() ? "the prior probabilities given for the models"
                                        : "equal prior probabilities for all models") +
        ". The Bayes factor of the model with the smallest BIC against each model was "
        "approximated as exp(ΔBIC/2) (Kass & Raftery, 1995). The evidence was labelled on the "
        "scale of ";
    text += ScaleWords(scale);
    text += ", a value on a cut-off taking the lower label. The " + level +
            "% confidence set holds the fewest top-ranked models whose posterior probabilities "
            "add up to at least " +
            ShortestDecimal(table.Settings().level) + " (Burnham & Anderson, 2002); it held " +
            std::to_string(table.ConfidenceSetSize()) + " of the " + std::to_string(table.Size()) +
            " models.";
    // This is the same test the table columns and footnotes use, so the paragraph describes the
    // SABIC and the CAIC exactly when the tables show them.
    const forms::ShownCriteria shown = forms::CriteriaShown(table);
    text += CriteriaSentence(shown);
    text += " All quantities were computed in log space with Selvane " +
            std::string(version::kFull) + ".";
    return text + References(scale, shown);
}

} // namespace selvane

/*
 * Works out what a table's column holds from its header text alone. The header is folded to a
 * lower-case name without blanks, points, underscores or hyphens. That name is compared whole
 * against a list of names that each mark a role, and then against a list of names that look like a
 * BIC but are not, each paired with words saying what it is. A header matching neither is Other. A
 * separate test tells whether a header is one of a fixed set of model codes, optionally followed
 * by a comma and digits.
 */
#include "analysis/reading/ColumnRoles.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace selvane {

namespace {

// The header in lower case without blanks, points, underscores and hyphens, so that
// "Log Lik", "log_lik" and "logLik" are one name; "(", ")" and "," are kept.
std::string Folded(std::string_view header)
{
    std::string folded;
    for (const char c : header) {
        // "BIC.x" folds to "bicx" and "Log-Lik" to "loglik", which is why the lists below hold
        // only folded spellings.
        if (c == ' ' || c == '\t' || c == '.' || c == '_' || c == '-') {
            continue;
        }
        // Only ASCII A to Z are lowered; every other byte, including those of a UTF-8 letter, is
        // kept as it stands.
        folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

// Matching is of whole folded names, never prefixes, so "bicx" is listed on its own rather than
// caught by "bic"; "N" and "n" both fold to "n".
constexpr std::array<std::pair<std::string_view, ColumnRole>, 31> kNamed = {{
    {"bic", ColumnRole::Bic},
    {"bayesian(bic)", ColumnRole::Bic},
    {"bic(weights)", ColumnRole::Bic},
    {"bayesianinformationcriterion", ColumnRole::Bic},
    {"bicx", ColumnRole::Bic},
    {"bicy", ColumnRole::Bic},
    {"sabic", ColumnRole::Sabic},
    {"abic", ColumnRole::Sabic},
    {"bic2", ColumnRole::Sabic},
    {"samplesizeadjustedbic", ColumnRole::Sabic},
    {"aic", ColumnRole::Aic},
    {"aicc", ColumnRole::Aic},
    {"aic(weights)", ColumnRole::Aic},
    {"aicc(weights)", ColumnRole::Aic},
    {"akaike(aic)", ColumnRole::Aic},
    {"df", ColumnRole::Parameters},
    {"k", ColumnRole::Parameters},
    {"npar", ColumnRole::Parameters},
    {"parameters", ColumnRole::Parameters},
    {"numberoffreeparameters", ColumnRole::Parameters},
    {"loglik", ColumnRole::LogLikelihood},
    {"logl", ColumnRole::LogLikelihood},
    {"ll", ColumnRole::LogLikelihood},
    {"ll(model)", ColumnRole::LogLikelihood},
    {"loglikelihood", ColumnRole::LogLikelihood},
    {"n", ColumnRole::SampleSize},
    {"nobs", ColumnRole::SampleSize},
    {"prior", ColumnRole::Prior},
    {"model", ColumnRole::Name},
    {"name", ColumnRole::Name},
    {"modnames", ColumnRole::Name},
}};

// Consulted only after kNamed finds nothing, so a name listed in both would take its kNamed role;
// the second of each pair becomes the look-alike's `what`.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kLookAlikes = {{
    {"dbic", "a difference of BICs"},
    {"δbic", "a difference of BICs"},
    {"deltabic", "a difference of BICs"},
    {"bicdiff", "a difference of BICs"},
    {"bicc", "a corrected BIC"},
    {"bicwt", "a BIC weight"},
    {"bicweight", "a BIC weight"},
    {"bicweights", "a BIC weight"},
    {"weight", "a weight"},
    {"caic", "the consistent AIC"},
    {"icl", "the integrated completed likelihood"},
}};

} // namespace

ColumnMeaning MeaningOf(std::string_view header)
{
    const std::string folded = Folded(header);
    for (const auto& [name, role] : kNamed) {
        if (folded == name) {
            return {role, {}};
        }
    }
    for (const auto& [name, what] : kLookAlikes) {
        if (folded == name) {
            return {ColumnRole::BicLookAlike, what};
        }
    }
    return {};
}

bool IsMclustModelName(std::string_view header)
{
    static constexpr std::array<std::string_view, 20> kModels = {
        "E",   "V",   "X",   "EII", "VII", "EEI", "VEI", "EVI", "VVI", "EEE",
        "VEE", "EVE", "VVE", "EEV", "VEV", "EVV", "VVV", "XII", "XXI", "XXX"};
    // The code before the first comma, or the whole header when there is none, since find then
    // gives npos; the match is case-sensitive, so "vvv" is no model.
    const std::string_view model = header.substr(0, header.find(','));
    // After the code, only digits may follow the comma: "VVV,2" passes, "VVV,2a" fails, and "VVV,"
    // with nothing after the comma also passes.
    return std::find(kModels.begin(), kModels.end(), model) != kModels.end() &&
           (model.size() == header.size() ||
            header.find_first_not_of("0123456789", model.size() + 1) == std::string_view::npos);
}

} // namespace selvane

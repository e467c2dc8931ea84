#pragma once

#include <string_view>

namespace selvane {

// What a column holds, by what its header says: a column is the BIC only where its header
// says so, and the look-alikes are told apart from it.
enum class ColumnRole {
    Name,          // "model", "name": the models' names, where the values are text
    Bic,           // "BIC", "Bayesian (BIC)", "BIC (weights)", "BIC.x"
    BicLookAlike,  // a column that is not the BIC but could be taken for it: dBIC, BIC weight
    Sabic,         // the sample-size adjusted BIC: SABIC, aBIC, lavaan's bic2
    Aic,           // AIC and AICc, which Selvane does not compare
    Parameters,    // df, k, npar, Parameters
    LogLikelihood, // logLik, LL, ll(model), logl
    SampleSize,    // n, N, nobs
    Prior,         // prior
    Other,
};

struct ColumnMeaning {
    ColumnRole role = ColumnRole::Other;
    // For a look-alike, what it is, for the note that says why it is not the BIC.
    std::string_view what;
};

ColumnMeaning MeaningOf(std::string_view header);

// Whether `header` is one of mclust's model names (EII, VVV, "VVV,2", ...), whose BICs are
// written higher-is-better.
bool IsMclustModelName(std::string_view header);

} // namespace selvane

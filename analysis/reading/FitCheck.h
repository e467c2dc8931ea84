#pragma once

#include <optional>
#include <string>

namespace selvane {

// The words of a note where a BIC disagrees with its parts, −2 log L + k ln n, by more than
// the printed precision allows; nothing where they agree or where a part is unknown (NaN)
// or out of range. `halfUnit` is half a unit in the last printed decimal of the BIC and of
// log L (0.0005 for three decimals): the rounding of log L counts twice, as −2 log L does.
// A disagreement is no proof of a misreading: the BIC may rest on another n or k (REML
// fits use n − p), which the note says.
std::optional<std::string> BicContradiction(double bic, double logLik, double k, double n,
                                            double halfUnit);

// The same for an AIC and −2 log L + 2 k: a check of a reading where n is not known.
std::optional<std::string> AicContradiction(double aic, double logLik, double k, double halfUnit);

} // namespace selvane

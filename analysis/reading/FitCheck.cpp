/*
 * Compares a BIC or an AIC that a table gives with the value computed from its log-likelihood and
 * number of parameters (and n for the BIC). Each public function first returns nothing for a
 * non-finite or out-of-range part. It then computes the formula and hands both values to
 * Contradiction. Contradiction allows for the printed rounding and, when the gap is wider, words a
 * sentence that prints both values to the decimals `halfUnit` implies.
 */
#include "analysis/reading/FitCheck.h"

#include "analysis/text/DecimalText.h"

#include <algorithm>
#include <cmath>

namespace selvane {

namespace {

// The decimals that `halfUnit` stands for: 3 for 0.0005.
int DecimalsOf(double halfUnit)
{
    // For 0.0005: 2 × 0.0005 = 0.001, −log10 gives 3, and the tiny subtraction keeps a log that
    // lands a hair above 3 from rounding up to 4; a `halfUnit` of 0 gives infinity, clamped to 12.
    const double decimals = std::ceil(-std::log10(2.0 * halfUnit) - 1e-9);
    return static_cast<int>(std::clamp(decimals, 0.0, 12.0));
}

std::string Signed(double value, int decimals)
{
    const std::string digits = FixedDecimal(std::fabs(value), decimals);
    // The minus sign is added only when a nonzero digit shows, so −0.0001 at three decimals prints
    // "0.000", not "-0.000".
    return value < 0 && digits.find_first_not_of("0.") != std::string::npos ? "-" + digits : digits;
}

bool Known(double value)
{
    return std::isfinite(value);
}

// Nothing when `given` is within the rounding of itself and of log L of `computed`.
std::optional<std::string> Contradiction(std::string_view what, double given, double computed,
                                         std::string_view formula, const std::string& parts,
                                         double halfUnit)
{
    // Twice the rounding of log L, once that of the value itself, and a little for the
    // doubles' own rounding of large values.
    const double allowed = 3.0 * halfUnit + 1e-12 * std::max(1.0, std::fabs(computed));
    // With 0.0005 the allowance is 0.0015 plus about 6.5e-9 for a value near 6500, so a given
    // 6462.147 against a computed 6462.146 passes.
    if (std::fabs(given - computed) <= allowed) {
        return std::nullopt;
    }
    const int decimals = DecimalsOf(halfUnit);
    return "the " + std::string(what) + " " + Signed(given, decimals) + " is not " +
           std::string(formula) + " = " + Signed(computed, decimals) + " (" + parts +
           "), even allowing for the rounding of the printed values: it may rest on another " +
           "n or number of parameters.";
}

} // namespace

std::optional<std::string> BicContradiction(double bic, double logLik, double k, double n,
                                            double halfUnit)
{
    // n must be positive for ln n; a negative k or `halfUnit` is out of range, and any NaN or
    // infinite part also yields nothing.
    if (!Known(bic) || !Known(logLik) || !Known(k) || !Known(n) || !Known(halfUnit) || n <= 0 ||
        k < 0 || halfUnit < 0) {
        return std::nullopt;
    }
    // Natural log: log L −3200, k 10, n 500 gives 6400 + 10 × 6.2146 = 6462.146.
    const double computed = -2.0 * logLik + k * std::log(n);
    return Contradiction("BIC", bic, computed,
                         "\xE2\x88\x92"
                         "2 log L + k ln n",
                         "log L " + ShortestDecimal(logLik) + ", k " + ShortestDecimal(k) + ", n " +
                             ShortestDecimal(n),
                         halfUnit);
}

std::optional<std::string> AicContradiction(double aic, double logLik, double k, double halfUnit)
{
    // No n is involved, so this check works where the sample size is unknown.
    if (!Known(aic) || !Known(logLik) || !Known(k) || !Known(halfUnit) || k < 0 || halfUnit < 0) {
        return std::nullopt;
    }
    const double computed = -2.0 * logLik + 2.0 * k;
    return Contradiction("AIC", aic, computed,
                         "\xE2\x88\x92"
                         "2 log L + 2 k",
                         "log L " + ShortestDecimal(logLik) + ", k " + ShortestDecimal(k),
                         halfUnit);
}

} // namespace selvane

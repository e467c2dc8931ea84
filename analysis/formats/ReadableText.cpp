// The numbers, columns and notes that every table for people shows.

#include "analysis/formats/EvidenceFormats.h"
#include "analysis/formats/Forms.h"
#include "analysis/text/DecimalText.h"

#include <cmath>
#include <optional>

namespace selvane {

namespace forms {

std::string ExponentText(double value, double log10Value, int digits)
{
    // Within this range, the double itself can be written in scientific form. Outside it, the
    // value may have underflowed to 0 or overflowed, so the text is built from log10Value instead.
    if (value >= 1e-300 && value <= 1e300) {
        return ScientificDecimal(value, digits);
    }
    // Splits the log into an integer exponent and a mantissa. For example, log10Value -400.3 gives
    // exponent -401 and mantissa 10^0.7, which with 2 digits is "5.0", so the result is
    // "5.0e-401". The mantissa keeps digits - 1 decimals, giving `digits` significant digits.
    double exponent = std::floor(log10Value);
    std::string mantissa = FixedDecimal(std::pow(10.0, log10Value - exponent), digits - 1);
    // Rounding can carry the mantissa up to ten. For example, log10Value 399.999 gives 10^0.999 ≈
    // 9.977, which rounds to "10.0". The exponent then becomes 400 and the mantissa "1.0".
    if (mantissa.starts_with("10")) {
        exponent += 1.0;
        mantissa = FixedDecimal(1.0, digits - 1);
    }
    const std::string exponentDigits = FixedDecimal(std::fabs(exponent), 0);
    mantissa += exponent < 0 ? "e-" : "e+";
    // Pads the exponent to at least two digits.
    if (exponentDigits.size() < 2) {
        mantissa += '0';
    }
    mantissa += exponentDigits;
    return mantissa;
}

std::string LevelPercent(double level)
{
    // The shortest text of the percentage as people write it.
    const double percent = std::round(level * 100.0 * 1e6) / 1e6;
    return ShortestDecimal(percent);
}

const std::string& SetCell(const ReadableRow& row)
{
    // The strings are static, so a reference to them can be returned, as ReadableCell does for
    // every cell.
    static const std::string yes = "yes";
    static const std::string no = "no";
    return row.inConfidenceSet ? yes : no;
}

} // namespace forms

namespace {

// Whether the model at any position has a value by `value`; `possible` is false where the
// data lacks what it needs, so that a plain table of many models is not searched.
bool AnyKnown(const EvidenceTable& table, bool possible,
              std::optional<double> (EvidenceTable::*value)(std::size_t) const)
{
    // Stops at the first model that has a value; with `possible` false the loop does not run at
    // all.
    for (std::size_t position = 0; possible && position < table.Size(); ++position) {
        if ((table.*value)(position)) {
            return true;
        }
    }
    return false;
}

// Log L, k and n: what the SABIC and the CAIC are computed from.
bool FitGiven(const ModelTable& models)
{
    // A computed SABIC or CAIC needs all three of log L, k and n, so all three columns must be
    // present.
    return !models.logLikelihoods.empty() && !models.parameters.empty() &&
           !models.sampleSizes.empty();
}

} // namespace

forms::ShownCriteria forms::CriteriaShown(const EvidenceTable& table)
{
    const ModelTable& models = table.Models();
    const bool fit = FitGiven(models);
    // The SABIC can come from a given column or be computed from the fit; the CAIC can only be
    // computed. Either one is shown only if some model actually has a value for it.
    return {AnyKnown(table, !models.sabics.empty() || fit, &EvidenceTable::Sabic),
            AnyKnown(table, fit, &EvidenceTable::Caic)};
}

namespace {

std::string BayesFactorText(const EvidenceRow& row)
{
    // A Bayes factor below 10^4 is written with two decimals, for example 12.345 as "12.35". From
    // 10^4 it is written in exponent text with 2 significant digits, using its log10, so that even
    // an overflowed factor still reads as a number.
    if (row.log10BayesFactor < 4.0) {
        return FixedDecimal(row.bayesFactor, 2);
    }
    return forms::ExponentText(row.bayesFactor, row.log10BayesFactor, 2);
}

std::string DeltaText(double delta)
{
    // Below 10^7 the ΔBIC is written with two decimals; above, in exponent text with 3 significant
    // digits.
    if (delta < 1e7) {
        return FixedDecimal(delta, 2);
    }
    return forms::ExponentText(delta, std::log10(delta), 3);
}

// A value as given, or nothing where the model lacks it.
std::string GivenText(std::optional<double> value)
{
    // Adding 0.0 turns -0 into 0, so a given value never reads "-0".
    return value ? ShortestDecimal(*value + 0.0) : std::string();
}

// A criterion computed here rather than read: rounded to 2 decimals, as the ΔBIC is, or in
// exponent text where it is too large to read that way.
std::string ComputedText(std::optional<double> value)
{
    if (!value) {
        return {};
    }
    const double magnitude = std::fabs(*value);
    if (magnitude >= 1e7) {
        return ScientificDecimal(*value, 3);
    }
    // The magnitude is rounded first and the sign is put back only if the result is not zero, so
    // -0.004 reads "0.00" rather than "-0.00".
    const std::string rounded = FixedDecimal(magnitude, 2);
    return *value < 0 && rounded != "0.00" ? "-" + rounded : rounded;
}

// Where the tables show the SABIC or the CAIC, what they are and that they decide nothing.
std::string CriteriaNote(const EvidenceTable& table)
{
    const forms::ShownCriteria shown = forms::CriteriaShown(table);
    if (!shown.sabic && !shown.caic) {
        return {};
    }
    std::string note;
    if (shown.sabic) {
        note = "SABIC is the sample-size adjusted BIC (Sclove, 1987), as given or "
               "−2 log L + k ln((n + 2) / 24)";
    }
    if (shown.caic) {
        note += note.empty() ? "CAIC" : "; CAIC";
        note += " is the consistent AIC (Bozdogan, 1987), −2 log L + k (ln n + 1)";
    }
    return note + (shown.sabic && shown.caic ? ". Both are" : ". It is") +
           " descriptive only: the posterior probabilities and Bayes factors rest on the BIC.";
}

std::string ScaleNote(const EvidenceTable& table)
{
    return "Evidence for the model with the smallest BIC against each model: " +
           std::string(Describe(table.Settings().scale).summary);
}

} // namespace

// Turns one evidence row into the strings that every table and the chart show. row.model selects
// the model's data in the table.
ReadableRow Readable(const EvidenceTable& table, const EvidenceRow& row)
{
    const auto& model = table.Model(row.model);
    ReadableRow readable;
    readable.rank = std::to_string(row.rank);
    if (row.tied) {
        // A tied rank is marked with "=", for example "3=", as the ties footnote explains.
        readable.rank += '=';
    }
    readable.name = model.name;
    readable.parameters = GivenText(table.Parameters(row.model));
    readable.classes = GivenText(table.Classes(row.model));
    readable.entropy = GivenText(table.Entropy(row.model));
    readable.sampleSize = GivenText(table.SampleSize(row.model));
    readable.logLikelihood = GivenText(table.LogLikelihood(row.model));
    // A SABIC read from the data keeps its own digits; one computed from log L, k and n is rounded
    // like the ΔBIC. The BIC below follows the same rule.
    readable.sabic = table.SabicGiven(row.model) ? GivenText(table.Sabic(row.model))
                                                 : ComputedText(table.Sabic(row.model));
    readable.caic = ComputedText(table.Caic(row.model));
    // A BIC of -0 is 0 to a reader.
    readable.bic =
        table.BicComputed(row.model) ? ComputedText(model.bic) : ShortestDecimal(model.bic + 0.0);
    readable.deltaBic = DeltaText(row.deltaBic);
    // The log10 of each probability is passed as a callable rather than a value. The cumulative
    // posterior has no stored log10, so its log10 is taken from the value itself.
    readable.prior = forms::ProbabilityText(row.prior, [&] { return row.log10Prior; });
    readable.posterior = forms::ProbabilityText(row.posterior, [&] { return row.log10Posterior; });
    readable.cumulative = forms::ProbabilityText(
        row.cumulativePosterior, [&] { return std::log10(row.cumulativePosterior); });
    readable.bayesFactor = BayesFactorText(row);
    readable.evidence = std::string(row.evidence);
    readable.inConfidenceSet = row.inConfidenceSet;
    return readable;
}

// Builds the columns in a fixed order, keeping each optional one only where some model has a value
// for it. In each entry the second field marks a numeric, right-aligned column; only Model and
// Evidence are text. The confidence-set column is not in this list: callers add it themselves from
// ConfidenceSetHeading and SetCell.
std::vector<ReadableColumn> ReadableColumns(const EvidenceTable& table)
{
    const ModelTable& models = table.Models();
    const forms::ShownCriteria criteria = forms::CriteriaShown(table);
    using E = EvidenceTable;
    const struct {
        ReadableColumn column;
        bool shown;
    } all[] = {
        {{"Rank", true, &ReadableRow::rank}, true},
        {{"Model", false, &ReadableRow::name}, true},
        {{"Classes", true, &ReadableRow::classes},
         AnyKnown(table, !models.classes.empty(), &E::Classes)},
        {{"Entropy", true, &ReadableRow::entropy},
         AnyKnown(table, !models.entropies.empty(), &E::Entropy)},
        {{"n", true, &ReadableRow::sampleSize},
         AnyKnown(table, !models.sampleSizes.empty(), &E::SampleSize)},
        {{"log L", true, &ReadableRow::logLikelihood},
         AnyKnown(table, !models.logLikelihoods.empty(), &E::LogLikelihood)},
        {{"k", true, &ReadableRow::parameters},
         AnyKnown(table, !models.parameters.empty(), &E::Parameters)},
        {{"SABIC", true, &ReadableRow::sabic}, criteria.sabic},
        {{"CAIC", true, &ReadableRow::caic}, criteria.caic},
        {{"BIC", true, &ReadableRow::bic}, true},
        {{"ΔBIC", true, &ReadableRow::deltaBic}, true},
        {{"Prior", true, &ReadableRow::prior}, true},
        {{"Posterior", true, &ReadableRow::posterior}, true},
        {{"Cumulative", true, &ReadableRow::cumulative}, true},
        {{"BF", true, &ReadableRow::bayesFactor}, true},
        {{"Evidence", false, &ReadableRow::evidence}, true},
    };
    std::vector<ReadableColumn> columns;
    for (const auto& [column, shown] : all) {
        if (shown) {
            columns.push_back(column);
        }
    }
    return columns;
}

const std::string& ReadableCell(const ReadableColumn& column, const ReadableRow& row)
{
    // A column without a cell member stands for the confidence-set column. The returned reference
    // points into `row` or into SetCell's statics, so `row` must outlive it.
    return column.cell != nullptr ? row.*column.cell : forms::SetCell(row);
}

std::string TableCaption(const EvidenceTable& table)
{
    return "Posterior probabilities of " + std::to_string(table.Size()) +
           " models from their BICs, most probable first.";
}

std::vector<std::string> TableFootnotes(const EvidenceTable& table)
{
    // These three notes are always present, in this order; the ties and criteria notes follow only
    // where they have something to say.
    std::vector<std::string> lines = {ConfidenceSetNote(table), ScaleNote(table),
                                      PriorsNote(table)};
    // Each note is taken by value so that it can be moved into the list.
    for (std::string note : {TiesNote(table), CriteriaNote(table)}) {
        if (!note.empty()) {
            lines.push_back(std::move(note));
        }
    }
    return lines;
}

std::string ConfidenceSetHeading(const EvidenceTable& table)
{
    // The heading gives the level as a percentage, for example "In 95% set".
    return "In " + forms::LevelPercent(table.Settings().level) + "% set";
}

std::string ConfidenceSetNote(const EvidenceTable& table)
{
    const std::string level = forms::LevelPercent(table.Settings().level);
    return "The " + level + "% confidence set holds " + std::to_string(table.ConfidenceSetSize()) +
           " of the " + std::to_string(table.Size()) +
           " models: the fewest top-ranked models whose posterior probabilities add up to at "
           "least " +
           ShortestDecimal(table.Settings().level) + ".";
}

std::string PriorsNote(const EvidenceTable& table)
{
    return table.PriorsGiven()
               ? "Prior probabilities as given, normalised to add up to 1; ranks follow the "
                 "posterior probabilities, while ΔBIC and the Bayes factor (BF) compare each "
                 "model with the smallest BIC."
               : "Prior probabilities equal; BF is the Bayes factor of the model with the "
                 "smallest BIC against each model.";
}

std::string TiesNote(const EvidenceTable& table)
{
    // Without ties there is no note at all, and TableFootnotes leaves it out.
    if (table.TiedModels() == 0) {
        return {};
    }
    return "= marks " + std::to_string(table.TiedModels()) +
           " models tied with another by an equal BIC.";
}

std::string NoteLine(const ReadNote& note)
{
    // A note of one of several files names its file, as compilers name a place. Built by
    // appending, which GCC 12 at -O3 does not take for an overlapping copy.
    if (!note.file.empty()) {
        // With a file, the line reads "file:line: text", or "file: text" when the line is 0 or
        // less. Without a file it reads "line N: text", or just the text.
        std::string line = note.file;
        if (note.line > 0) {
            line += ':';
            line += std::to_string(note.line);
        }
        line += ": ";
        line += note.text;
        return line;
    }
    return note.line > 0 ? "line " + std::to_string(note.line) + ": " + note.text : note.text;
}

} // namespace selvane

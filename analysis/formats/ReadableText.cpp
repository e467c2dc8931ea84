// The numbers, columns and notes that every table for people shows.

#include "analysis/formats/EvidenceFormats.h"
#include "analysis/formats/Forms.h"
#include "analysis/text/DecimalText.h"

#include <array>
#include <cmath>

namespace selvane {

namespace forms {

std::string ExponentText(double value, double log10Value, int digits)
{
    if (value >= 1e-300 && value <= 1e300) {
        return ScientificDecimal(value, digits);
    }
    double exponent = std::floor(log10Value);
    std::string mantissa = FixedDecimal(std::pow(10.0, log10Value - exponent), digits - 1);
    if (mantissa.starts_with("10")) {
        exponent += 1.0;
        mantissa = FixedDecimal(1.0, digits - 1);
    }
    const std::string exponentDigits = FixedDecimal(std::fabs(exponent), 0);
    mantissa += exponent < 0 ? "e-" : "e+";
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
    static const std::string yes = "yes";
    static const std::string no = "no";
    return row.inConfidenceSet ? yes : no;
}

} // namespace forms

namespace {

std::string BayesFactorText(const EvidenceRow& row)
{
    if (row.log10BayesFactor < 4.0) {
        return FixedDecimal(row.bayesFactor, 2);
    }
    return forms::ExponentText(row.bayesFactor, row.log10BayesFactor, 2);
}

std::string DeltaText(double delta)
{
    if (delta < 1e7) {
        return FixedDecimal(delta, 2);
    }
    return forms::ExponentText(delta, std::log10(delta), 3);
}

std::string ScaleNote(const EvidenceTable& table)
{
    return "Evidence for the model with the smallest BIC against each model: " +
           std::string(Describe(table.Settings().scale).summary);
}

} // namespace

ReadableRow Readable(const EvidenceTable& table, const EvidenceRow& row)
{
    const auto& model = table.Model(row.model);
    const std::optional<double> parameters = table.Parameters(row.model);
    ReadableRow readable;
    readable.rank = std::to_string(row.rank);
    if (row.tied) {
        readable.rank += '=';
    }
    readable.name = model.name;
    readable.parameters = parameters ? ShortestDecimal(*parameters) : std::string();
    readable.bic = ShortestDecimal(model.bic + 0.0); // a BIC of -0 is 0 to a reader
    readable.deltaBic = DeltaText(row.deltaBic);
    readable.prior = forms::ProbabilityText(row.prior, [&] { return row.log10Prior; });
    readable.posterior = forms::ProbabilityText(row.posterior, [&] { return row.log10Posterior; });
    readable.cumulative = forms::ProbabilityText(
        row.cumulativePosterior, [&] { return std::log10(row.cumulativePosterior); });
    readable.bayesFactor = BayesFactorText(row);
    readable.evidence = std::string(row.evidence);
    readable.inConfidenceSet = row.inConfidenceSet;
    return readable;
}

std::vector<ReadableColumn> ReadableColumns(const EvidenceTable& table)
{
    static const std::array<ReadableColumn, 10> kAll = {
        {{"Rank", true, &ReadableRow::rank},
         {"Model", false, &ReadableRow::name},
         {"k", true, &ReadableRow::parameters},
         {"BIC", true, &ReadableRow::bic},
         {"ΔBIC", true, &ReadableRow::deltaBic},
         {"Prior", true, &ReadableRow::prior},
         {"Posterior", true, &ReadableRow::posterior},
         {"Cumulative", true, &ReadableRow::cumulative},
         {"BF", true, &ReadableRow::bayesFactor},
         {"Evidence", false, &ReadableRow::evidence}}};
    std::vector<ReadableColumn> columns;
    for (const ReadableColumn& column : kAll) {
        // The number of parameters only where the data gives it.
        if (column.cell != &ReadableRow::parameters || table.ParametersGiven()) {
            columns.push_back(column);
        }
    }
    return columns;
}

const std::string& ReadableCell(const ReadableColumn& column, const ReadableRow& row)
{
    return column.cell != nullptr ? row.*column.cell : forms::SetCell(row);
}

std::string TableCaption(const EvidenceTable& table)
{
    return "Posterior probabilities of " + std::to_string(table.Size()) +
           " models from their BICs, most probable first.";
}

std::vector<std::string> TableFootnotes(const EvidenceTable& table)
{
    std::vector<std::string> lines = {ConfidenceSetNote(table), ScaleNote(table),
                                      PriorsNote(table)};
    if (const std::string ties = TiesNote(table); !ties.empty()) {
        lines.push_back(ties);
    }
    return lines;
}

std::string ConfidenceSetHeading(const EvidenceTable& table)
{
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
    if (table.TiedModels() == 0) {
        return {};
    }
    return "= marks " + std::to_string(table.TiedModels()) +
           " models tied with another by an equal BIC.";
}

std::string NoteLine(const ReadNote& note)
{
    return note.line > 0 ? "line " + std::to_string(note.line) + ": " + note.text : note.text;
}

} // namespace selvane

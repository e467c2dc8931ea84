#pragma once

// What the forms of the evidence table share inside analysis/formats/: the writer of each
// form, which WriteEvidence picks, and the texts for people that more than one of them uses.
// Callers outside the folder include EvidenceFormats.h.

#include "analysis/formats/EvidenceFormats.h"
#include "analysis/text/DecimalText.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::forms {

void WriteText(std::ostream& out, const EvidenceTable& table, const FormatOptions& options);
void WriteMarkdown(std::ostream& out, const EvidenceTable& table);
void WriteLatex(std::ostream& out, const EvidenceTable& table);
void WriteHtml(std::ostream& out, const EvidenceTable& table);
void WriteSvg(std::ostream& out, const EvidenceTable& table);
// CSV, TSV or JSON, by `format`.
void WriteRecords(std::ostream& out, const EvidenceTable& table, TableFormat format, bool byRank);

// "3.2e+434": a number in exponent form with `digits` significant digits, from its double
// where one holds it, and from its log10 where none does, so that numbers far beyond the
// range of a double still print exactly.
std::string ExponentText(double value, double log10Value, int digits);

// A probability: four decimals, or exponent text below 0.0001 so that nothing tiny shows
// as a false 0; `log10Value` is asked for only then.
template <class Log10> std::string ProbabilityText(double value, Log10 log10Value)
{
    if (value >= 0.0001) {
        return FixedDecimal(value, 4);
    }
    return ExponentText(value, log10Value(), 2);
}

// Whether the tables for people show the SABIC and the CAIC: where some model has one.
struct ShownCriteria {
    bool sabic = false;
    bool caic = false;
};
ShownCriteria CriteriaShown(const EvidenceTable& table);

// 0.95 is "95", 0.999 is "99.9".
std::string LevelPercent(double level);

// "yes" or "no": whether the row is in the confidence set.
const std::string& SetCell(const ReadableRow& row);

// Text for HTML and SVG, in content and in quoted attributes.
std::string MarkupEscaped(std::string_view text);

} // namespace selvane::forms

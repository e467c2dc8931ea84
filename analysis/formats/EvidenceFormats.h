#pragma once

#include "analysis/evidence/Evidence.h"
#include "analysis/reading/ModelTable.h"

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selvane {

// The evidence table for people and for programs. Tables for people are sorted, aligned
// and rounded to what the decision needs, with exponent text where a number is
// astronomically large or small; tables for programs carry the exact doubles. Each kind
// comes from one function: ReadableRow for the first, EvidenceRow for the second.
enum class TableFormat {
    Text,     // an aligned plain-text table, with its footnotes and the reader's notes
    Markdown, // a GitHub-flavoured Markdown table
    Latex,    // a booktabs table
    Html,     // a <table> with a caption
    Svg,      // a bar chart of the posterior probabilities
    Csv,      // RFC 4180, CR LF record ends
    Tsv,
    Json,
};

inline constexpr TableFormat kTableFormats[] = {
    TableFormat::Text, TableFormat::Markdown, TableFormat::Latex, TableFormat::Html,
    TableFormat::Svg,  TableFormat::Csv,      TableFormat::Tsv,   TableFormat::Json};

// The name an option gives a format ("text" is "table" there), and back.
std::string_view FormatKey(TableFormat format);
std::optional<TableFormat> FormatNamed(std::string_view key);

// The texts of one row of a table for people.
struct ReadableRow {
    std::string rank;       // "2", or "2=" when tied with another model by BIC
    std::string name;       // whole
    std::string parameters; // empty where the data gives none, as are the fit's texts
    std::string classes;
    std::string entropy;
    std::string sampleSize;
    std::string logLikelihood;
    std::string sabic; // as given, or computed and rounded to 2 decimals, as is the CAIC
    std::string caic;
    std::string bic;
    std::string deltaBic;
    std::string prior;
    std::string posterior;
    std::string cumulative;
    std::string bayesFactor;
    std::string evidence;
    bool inConfidenceSet = false;
};

ReadableRow Readable(const EvidenceTable& table, const EvidenceRow& row);

// A column of a table for people: its heading, whether it holds numbers (aligned right),
// and the text of a row that it shows.
struct ReadableColumn {
    std::string_view heading;
    bool number = true;
    const std::string ReadableRow::*cell = nullptr; // null: the confidence set's mark
};

// The columns of every table for people in their order, the number of parameters and the
// fit beside the BIC (classes, entropy, n, log L, SABIC, CAIC) each only where some model
// has a value; the last column, which marks the confidence set under ConfidenceSetHeading,
// is not among them.
std::vector<ReadableColumn> ReadableColumns(const EvidenceTable& table);

// The text of `row` in `column`: "yes" or "no" in the confidence set's column.
const std::string& ReadableCell(const ReadableColumn& column, const ReadableRow& row);

// The texts that go with a table for people.
std::string TableCaption(const EvidenceTable& table);
// Under the table: the confidence set, the scale with its citation, the priors, the ties.
std::vector<std::string> TableFootnotes(const EvidenceTable& table);
std::string ConfidenceSetHeading(const EvidenceTable& table); // "In 95% set"
std::string ConfidenceSetNote(const EvidenceTable& table);
std::string PriorsNote(const EvidenceTable& table);
std::string TiesNote(const EvidenceTable& table); // empty when there is no tie
// "line 3: ..." for each note, in line order.
std::string NoteLine(const ReadNote& note);

struct FormatOptions {
    // Tables for programs list the models in the order of the data unless this is set;
    // tables for people are always by rank.
    bool byRank = false;
    // The reader's notes, which the plain-text table prints under it.
    std::span<const ReadNote> notes;
};

void WriteEvidence(std::ostream& out, const EvidenceTable& table, TableFormat format,
                   const FormatOptions& options = {});

std::string EvidenceText(const EvidenceTable& table, TableFormat format,
                         const FormatOptions& options = {});

// `text` as a JSON string: quoted, with quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text);

// A methods paragraph for a paper: how the posteriors were computed, the priors, the
// scale and the confidence level, with its references in APA style (7th edition).
std::string MethodsText(const EvidenceTable& table);

} // namespace selvane

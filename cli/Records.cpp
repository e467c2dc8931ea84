/*
 * Turns the models and their analysis into one row per model and writes the rows as CSV, TSV or
 * JSON. FormatRecords has BuildRows join each record with its ΔBIC, posterior, Bayes factor and
 * the rank and cumulative posterior from RankModels, reordering by rank on request. It then hands
 * the rows to Delimited or Json, which share the field names in kFieldNames. Each format spells
 * text and non-finite numbers its own way; the Report format gives the empty text.
 */
#include "cli/Records.h"

#include "analysis/LineEnd.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

namespace selvane::cli {

namespace {

// RFC 4180 ends every record with CR LF, whatever the platform.
constexpr std::string_view kCsvRecordEnd = "\r\n";

// With no format or precision, to_chars writes the shortest text that reads back as the same
// double, so 0.1 prints as "0.1". A failed conversion gives the empty text.
std::string ShortestText(double value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// R's read.csv and Python's float() both read these.
std::string DelimitedNumber(double value)
{
    // NaN is tested first, so only true infinities reach the sign test below.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Inf" : "-Inf";
    }
    return ShortestText(value);
}

// JSON has no infinity; null says "no number" where 1e999 would be read as the
// largest double by some readers.
std::string JsonNumber(double value)
{
    return std::isfinite(value) ? ShortestText(value) : std::string("null");
}

// Quotes only when the text holds a comma, quote, CR or LF, doubling each quote inside: a"b
// becomes "a""b". A tab needs no quoting here, as it is not the CSV separator.
std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// TSV has no quoting, so tab, CR and LF become spaces to keep each record on one line with nine
// fields: "a<tab>b" becomes "a b".
std::string TsvField(std::string_view text)
{
    std::string field(text);
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        ' ');
    return field;
}

std::string JsonString(std::string_view text)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

struct Row {
    int rank = 0;
    std::string name;
    double bic = 0.0;
    double deltaBic = 0.0;
    double posterior = 0.0;
    double bayesFactor = 0.0;
    double log10BayesFactor = 0.0;
    double cumulativePosterior = 0.0;
    std::string_view evidence;
};

// The order of these names is the order of the values in Delimited and Json; a new field must be
// added to all three at the same index.
constexpr std::array<std::string_view, 9> kFieldNames = {"rank",
                                                         "name",
                                                         "bic",
                                                         "delta_bic",
                                                         "posterior",
                                                         "bayes_factor",
                                                         "log10_bayes_factor",
                                                         "cumulative_posterior",
                                                         "evidence"};

std::vector<Row> BuildRows(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                           bool byRank)
{
    // RankModels gives each record's rank and cumulative posterior by file index, and `order`
    // lists file indexes from best rank down.
    const Ranking ranking = RankModels(records, result);
    std::vector<Row> rows(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        rows[i] = Row{ranking.rank[i],
                      records[i].name,
                      records[i].bic,
                      result.deltaBic[i],
                      result.posterior[i],
                      result.bayesFactor[i],
                      Log10BayesFactor(result.deltaBic[i]),
                      ranking.cumulativePosterior[i],
                      EvidenceGrade(result.deltaBic[i])};
    }
    // Rows are built in file order; by rank, position k takes the row of file index order[k]. With
    // order {2, 0, 1}, the first row written is the third record's.
    if (byRank) {
        std::vector<Row> ranked(rows.size());
        for (std::size_t k = 0; k < ranking.order.size(); ++k) {
            ranked[k] = std::move(rows[ranking.order[k]]);
        }
        return ranked;
    }
    return rows;
}

// One header record of the field names, then one record per row. `textField` escapes the name and
// the evidence text, while numbers go through DelimitedNumber.
std::string Delimited(const std::vector<Row>& rows, char separator, std::string_view recordEnd,
                      std::string (*textField)(std::string_view))
{
    std::string text;
    const auto record = [&](const std::vector<std::string>& fields) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (f > 0) {
                text += separator;
            }
            text += fields[f];
        }
        text += recordEnd;
    };
    record(std::vector<std::string>(kFieldNames.begin(), kFieldNames.end()));
    for (const Row& row : rows) {
        record({std::to_string(row.rank), textField(row.name), DelimitedNumber(row.bic),
                DelimitedNumber(row.deltaBic), DelimitedNumber(row.posterior),
                DelimitedNumber(row.bayesFactor), DelimitedNumber(row.log10BayesFactor),
                DelimitedNumber(row.cumulativePosterior), textField(row.evidence)});
    }
    return text;
}

// An array of objects, one per line; with no rows it is just "[" and "]" on two lines.
std::string Json(const std::vector<Row>& rows)
{
    std::string text = "[";
    text += kLineEnd;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const std::array<std::string, 9> values = {std::to_string(row.rank),
                                                   JsonString(row.name),
                                                   JsonNumber(row.bic),
                                                   JsonNumber(row.deltaBic),
                                                   JsonNumber(row.posterior),
                                                   JsonNumber(row.bayesFactor),
                                                   JsonNumber(row.log10BayesFactor),
                                                   JsonNumber(row.cumulativePosterior),
                                                   JsonString(row.evidence)};
        text += "  {";
        for (std::size_t f = 0; f < values.size(); ++f) {
            if (f > 0) {
                text += ", ";
            }
            text += JsonString(kFieldNames[f]);
            text += ": ";
            text += values[f];
        }
        // A comma after every object but the last, since JSON allows no trailing comma.
        text += r + 1 < rows.size() ? "}," : "}";
        text += kLineEnd;
    }
    text += "]";
    text += kLineEnd;
    return text;
}

} // namespace

std::string FormatRecords(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                          OutputFormat format, bool byRank)
{
    const std::vector<Row> rows = BuildRows(records, result, byRank);
    switch (format) {
    case OutputFormat::Csv:
        return Delimited(rows, ',', kCsvRecordEnd, CsvField);
    case OutputFormat::Tsv:
        return Delimited(rows, '\t', kLineEnd, TsvField);
    case OutputFormat::Json:
        return Json(rows);
    case OutputFormat::Report:
        break;
    }
    return {};
}

} // namespace selvane::cli

// The R package's glue: R's vectors into the analysis library's models and settings, and its
// evidence table back into R's vectors and strings. Nothing is computed here.

#include "analysis/evidence/Evidence.h"
#include "analysis/evidence/Priors.h"
#include "analysis/formats/Columns.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/Sources.h"
#include "analysis/reading/TableReader.h"

#include <Rcpp.h>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using namespace selvane;

std::vector<double> Doubles(SEXP value)
{
    if (Rf_isNull(value)) {
        return {};
    }
    const Rcpp::NumericVector numbers(value);
    return {numbers.begin(), numbers.end()};
}

std::optional<std::string> OptionalString(SEXP value)
{
    if (Rf_isNull(value)) {
        return std::nullopt;
    }
    return std::string(Rf_translateCharUTF8(STRING_ELT(value, 0)));
}

// A text of the library as one R string, marked UTF-8.
SEXP Utf8(std::string_view text)
{
    return Rf_ScalarString(Rf_mkCharLenCE(text.data(), static_cast<int>(text.size()), CE_UTF8));
}

// Texts as R's strings, marked UTF-8 as the library writes them. A run of equal texts (the
// evidence labels) shares one string, which R would otherwise look up for every row.
Rcpp::CharacterVector Strings(const std::vector<std::string>& texts)
{
    Rcpp::CharacterVector strings(static_cast<R_xlen_t>(texts.size()));
    SEXP last = R_NilValue;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (last == R_NilValue || i == 0 || texts[i] != texts[i - 1]) {
            last = Rf_mkCharLenCE(texts[i].data(), static_cast<int>(texts[i].size()), CE_UTF8);
        }
        SET_STRING_ELT(strings, static_cast<R_xlen_t>(i), last);
    }
    return strings;
}

// The models as R gives them: vectors of one value per model, or a text for the careful reader.
ModelTable Models(const Rcpp::List& input)
{
    const std::string kind = Rcpp::as<std::string>(input["kind"]);
    if (kind == "text") {
        const Rcpp::RawVector bytes(input["text"]);
        const std::string_view text(reinterpret_cast<const char*>(RAW(bytes)), bytes.size());
        const std::string convention = Rcpp::as<std::string>(input["convention"]);
        ReadOptions options;
        options.bicColumn = OptionalString(input["bic_column"]);
        options.nameColumn = OptionalString(input["name_column"]);
        options.convention = convention == "higher-is-better"  ? BicConvention::HigherIsBetter
                             : convention == "lower-is-better" ? BicConvention::LowerIsBetter
                                                               : BicConvention::Unstated;
        return ReadCarefully(text, options);
    }
    const Rcpp::CharacterVector names(input["names"]);
    const Rcpp::NumericVector bics(input["bics"]);
    ModelTable table;
    table.models.reserve(bics.size());
    for (R_xlen_t i = 0; i < bics.size(); ++i) {
        // No line: the models come from no text, and the notes name them instead.
        table.models.push_back({Rf_translateCharUTF8(names[i]), bics[i], 0});
    }
    table.sampleSizes = Doubles(input["n"]);
    table.logLikelihoods = Doubles(input["log_likelihood"]);
    NoteSampleSizes(table);
    return table;
}

std::vector<NamedPrior> NamedPriors(SEXP names, SEXP values)
{
    std::vector<NamedPrior> named;
    if (Rf_isNull(names)) {
        return named;
    }
    const Rcpp::CharacterVector priorNames(names);
    const Rcpp::NumericVector priorValues(values);
    for (R_xlen_t i = 0; i < priorNames.size(); ++i) {
        named.push_back({Rf_translateCharUTF8(priorNames[i]), priorValues[i]});
    }
    return named;
}

// The evidence table of `input` and `settings`, or the problem in words.
std::variant<EvidenceTable, std::string> Evidence(const Rcpp::List& input,
                                                  const Rcpp::List& settings)
{
    ModelTable table = Models(input);
    if (!table.Usable()) {
        std::string problems;
        for (const ReadProblem& problem : table.problems) {
            problems += problems.empty() ? "" : "\n";
            problems += problem.line > 0 ? "line " + std::to_string(problem.line) + ": " : "";
            problems += problem.text;
        }
        return problems;
    }
    if (!Rf_isNull(settings["parameters"])) {
        table.parameters = Doubles(settings["parameters"]);
    }
    const std::vector<double> weights =
        Rf_isNull(settings["prior_weights"]) ? table.priors : Doubles(settings["prior_weights"]);
    const std::vector<NamedPrior> named =
        NamedPriors(settings["prior_names"], settings["prior_values"]);
    auto priors = ResolvePriors(table.models, weights, named, "prior =");
    if (auto* problem = std::get_if<std::string>(&priors)) {
        return std::move(*problem);
    }
    EvidenceSettings evidence;
    const std::string scale = Rcpp::as<std::string>(settings["scale"]);
    const std::optional<EvidenceScale> named_scale = ScaleNamed(scale);
    if (!named_scale) {
        return "there is no scale \"" + scale + "\".";
    }
    evidence.scale = *named_scale;
    evidence.level = Rcpp::as<double>(settings["level"]);
    return EvidenceTable::Compute(std::make_shared<const ModelTable>(std::move(table)),
                                  std::get<PriorWeights>(std::move(priors)), evidence);
}

// The reader's notes, or only those that R gives as warnings too: models fitted to different n.
Rcpp::CharacterVector Notes(const std::vector<ReadNote>& all, bool warningsOnly)
{
    std::vector<std::string> notes;
    for (const ReadNote& note : all) {
        if (!warningsOnly || note.kind == NoteKind::SampleSizes) {
            notes.push_back(NoteLine(note));
        }
    }
    return Strings(notes);
}

// The library's columns as R's vectors, a missing number as NA.
Rcpp::List RColumns(const EvidenceColumns& table)
{
    const auto rows = static_cast<R_xlen_t>(table.rows);
    Rcpp::List columns(table.columns.size());
    Rcpp::CharacterVector names(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const EvidenceColumn& column = table.columns[c];
        names[static_cast<R_xlen_t>(c)] = column.name;
        switch (column.kind) {
        case ColumnKind::Integer: {
            Rcpp::IntegerVector values(rows);
            for (R_xlen_t i = 0; i < rows; ++i) {
                values[i] = static_cast<int>(column.integers[static_cast<std::size_t>(i)]);
            }
            columns[static_cast<R_xlen_t>(c)] = values;
            break;
        }
        case ColumnKind::Number: {
            Rcpp::NumericVector values(rows);
            for (R_xlen_t i = 0; i < rows; ++i) {
                const double value = column.numbers[static_cast<std::size_t>(i)];
                values[i] = std::isnan(value) ? NA_REAL : value;
            }
            columns[static_cast<R_xlen_t>(c)] = values;
            break;
        }
        case ColumnKind::Text:
            columns[static_cast<R_xlen_t>(c)] = Strings(column.texts);
            break;
        case ColumnKind::Logical: {
            Rcpp::LogicalVector values(rows);
            for (R_xlen_t i = 0; i < rows; ++i) {
                values[i] = column.logicals[static_cast<std::size_t>(i)];
            }
            columns[static_cast<R_xlen_t>(c)] = values;
            break;
        }
        }
    }
    columns.names() = names;
    return columns;
}

} // namespace

// The evidence table of `input` in the form `what`: "columns" for the data frame's columns
// with the notes, else the library's text of that name ("table", "markdown", ..., "methods").
// A problem comes back as a string in `problem`, for R to stop with.
// [[Rcpp::export(rng = false)]]
Rcpp::List evidence_call(Rcpp::List input, Rcpp::List settings, std::string what)
{
    const auto computed = Evidence(input, settings);
    if (const auto* problem = std::get_if<std::string>(&computed)) {
        return Rcpp::List::create(Rcpp::Named("problem") = Utf8(*problem));
    }
    const EvidenceTable& table = std::get<EvidenceTable>(computed);
    const bool byRank = Rcpp::as<bool>(settings["sort"]);
    if (what == "columns") {
        const EvidenceColumns columns = ColumnsOf(table, byRank);
        return Rcpp::List::create(Rcpp::Named("columns") = RColumns(columns),
                                  Rcpp::Named("notes") = Notes(columns.notes, false),
                                  Rcpp::Named("warnings") = Notes(columns.notes, true),
                                  Rcpp::Named("scale") = columns.scale,
                                  Rcpp::Named("level") = columns.level);
    }
    std::string text;
    if (what == "methods") {
        text = MethodsText(table);
    } else {
        const std::optional<TableFormat> format = FormatNamed(what);
        if (!format) {
            return Rcpp::List::create(Rcpp::Named("problem") =
                                          Utf8("there is no format \"" + what + "\"."));
        }
        text = EvidenceText(table, *format, {byRank, table.Models().notes});
    }
    return Rcpp::List::create(Rcpp::Named("text") = Utf8(text));
}

// The keys of the library's scales, for R's messages.
// [[Rcpp::export(rng = false)]]
Rcpp::CharacterVector evidence_scales()
{
    Rcpp::CharacterVector keys;
    for (const EvidenceScale scale : kEvidenceScales) {
        keys.push_back(std::string(Describe(scale).key));
    }
    return keys;
}

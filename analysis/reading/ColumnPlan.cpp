#include "analysis/reading/ColumnPlan.h"

#include "analysis/reading/ColumnRoles.h"
#include "analysis/reading/Prints.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

namespace selvane {

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string Headed(const std::vector<std::string>& headers, std::size_t column)
{
    return "column " + std::to_string(column + 1) +
           (headers[column].empty() ? std::string(", which has no header")
                                    : ", " + QuotedHead(headers[column]));
}

// Names under a header that says so ("model", "name"): none empty. The header settles it,
// even where the names are numbers, as Selvane's own records of models named 1, 2, 3 hold them.
bool IsNamesColumn(const Rows& rows, std::size_t column)
{
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
        return column < row.size() && !row[column].empty();
    });
}

bool AllNumbers(const Rows& rows, std::size_t column)
{
    return std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
        return column < row.size() && IsPrintedNumber(row[column]);
    });
}

// Text that may name models: no cell a number, none empty.
bool IsText(const Rows& rows, std::size_t column)
{
    // R's logical values are no names either.
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
        return column < row.size() && !row[column].empty() && !IsPrintedNumber(row[column]) &&
               row[column] != "TRUE" && row[column] != "FALSE";
    });
}

bool Distinct(const Rows& rows, std::size_t column)
{
    std::set<std::string_view> seen;
    return std::all_of(rows.begin(), rows.end(),
                       [&](const auto& row) { return seen.insert(row[column]).second; });
}

// Of several columns, those whose names are all different (performance prints "Name" beside
// a "Model" column that repeats "lm"); where none or one is, all of them.
std::vector<std::size_t> Narrowed(const Rows& rows, const std::vector<std::size_t>& columns)
{
    std::vector<std::size_t> distinct;
    std::copy_if(columns.begin(), columns.end(), std::back_inserter(distinct),
                 [&](std::size_t c) { return Distinct(rows, c); });
    return columns.size() > 1 && !distinct.empty() ? distinct : columns;
}

// R's row names 1, 2, 3 that a data frame gets when nobody named its rows.
bool CountsRows(const Rows& rows, std::size_t column)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (column >= rows[i].size() || rows[i][column] != std::to_string(i + 1)) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> HeaderNamed(const std::vector<std::string>& headers,
                                       const std::string& wanted)
{
    const auto found = std::find(headers.begin(), headers.end(), wanted);
    if (found == headers.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - headers.begin());
}

std::string HeaderList(const std::vector<std::string>& headers)
{
    std::string list;
    for (const std::string& header : headers) {
        if (!header.empty()) {
            list += (list.empty() ? "" : ", ") + QuotedHead(header);
        }
    }
    return list;
}

// The BIC's column, or why there is none to take.
std::variant<std::size_t, std::string> BicColumn(const std::vector<std::string>& headers,
                                                 const ReadOptions& options)
{
    if (options.bicColumn) {
        if (const auto column = HeaderNamed(headers, *options.bicColumn)) {
            return *column;
        }
        return "no column is headed " + QuotedHead(*options.bicColumn) +
               " as --bic-column asks; the headers are " + HeaderList(headers) + ".";
    }
    std::vector<std::size_t> bics;
    std::optional<std::size_t> aic;
    std::optional<std::size_t> lookAlike;
    for (std::size_t c = 0; c < headers.size(); ++c) {
        const ColumnRole role = MeaningOf(headers[c]).role;
        if (role == ColumnRole::Bic) {
            bics.push_back(c);
        } else if (role == ColumnRole::Aic && !aic) {
            aic = c;
        } else if ((role == ColumnRole::BicLookAlike || role == ColumnRole::Sabic) && !lookAlike) {
            lookAlike = c;
        }
    }
    if (bics.size() == 1) {
        return bics.front();
    }
    if (bics.size() > 1) {
        std::string candidates;
        for (std::size_t i = 0; i < bics.size(); ++i) {
            candidates += (i == 0                 ? ""
                           : i + 1 == bics.size() ? " and "
                                                  : ", ") +
                          Headed(headers, bics[i]);
        }
        return bics.size() == 2 ? "two columns could be the BIC, " + candidates +
                                      ": name the one to compare with --bic-column."
                                : std::to_string(bics.size()) + " columns could be the BIC, " +
                                      candidates + ": name the one to compare with --bic-column.";
    }
    if (lookAlike) {
        const ColumnMeaning meaning = MeaningOf(headers[*lookAlike]);
        const std::string what = meaning.role == ColumnRole::Sabic
                                     ? std::string("the sample-size adjusted BIC")
                                     : std::string(meaning.what);
        return "a header with no column named BIC: " + QuotedHead(headers[*lookAlike]) + " is " +
               what +
               ", not the BIC. Give the BIC values in a column named BIC, or name the "
               "column to compare with --bic-column.";
    }
    if (aic) {
        return "a header with no column named BIC, but with " + QuotedHead(headers[*aic]) +
               " (column " + std::to_string(*aic + 1) +
               "). Selvane compares models by their BIC, not their AIC: give the BIC values, in a "
               "column named BIC (in R: BIC(m1, m2)).";
    }
    return std::string("a header with no column named BIC: name the column of BIC values "
                       "\"BIC\", or name it with --bic-column.");
}

// The names' column: the one --name-column names; a "model" or "name" column of text; R's
// row names where they are not a mere count; one other column of text; the row names
// after all. Never a column of numbers.
std::variant<std::size_t, std::string> NameColumn(const std::vector<std::string>& headers,
                                                  const Rows& rows, bool rowNames,
                                                  const ReadOptions& options)
{
    if (options.nameColumn) {
        if (const auto column = HeaderNamed(headers, *options.nameColumn)) {
            return *column;
        }
        return "no column is headed " + QuotedHead(*options.nameColumn) +
               " as --name-column asks; the headers are " + HeaderList(headers) + ".";
    }
    std::vector<std::size_t> named;   // headed as names, and not all numbers
    std::vector<std::size_t> indexes; // headed as names, all numbers: nlme's "Model" 1, 2, 3
    std::vector<std::size_t> text;
    for (std::size_t c = rowNames ? 1 : 0; c < headers.size(); ++c) {
        const ColumnRole role = MeaningOf(headers[c]).role;
        if (role == ColumnRole::Name && IsNamesColumn(rows, c)) {
            (IsText(rows, c) || !AllNumbers(rows, c) ? named : indexes).push_back(c);
        } else if (role != ColumnRole::Bic && IsText(rows, c)) {
            // A column of text is no measure, whatever its header says ("n" may head names).
            text.push_back(c);
        }
    }
    const auto either =
        [&](const std::vector<std::size_t>& columns) -> std::variant<std::size_t, std::string> {
        return columns.size() == 1
                   ? std::variant<std::size_t, std::string>(columns.front())
                   : "two columns could hold the models' names, " + Headed(headers, columns[0]) +
                         " and " + Headed(headers, columns[1]) +
                         ": name the one with --name-column.";
    };
    named = Narrowed(rows, named);
    if (!named.empty()) {
        return either(named);
    }
    if (rowNames && !CountsRows(rows, 0)) {
        return std::size_t{0};
    }
    // Numbers under a header that says names, where nothing else names the rows: Selvane's
    // own records of models named 1, 2, 3.
    if (!indexes.empty()) {
        return either(indexes);
    }
    std::vector<std::size_t> distinct;
    std::copy_if(text.begin(), text.end(), std::back_inserter(distinct),
                 [&](std::size_t c) { return Distinct(rows, c); });
    if (!distinct.empty()) {
        return either(distinct);
    }
    if (rowNames) {
        return std::size_t{0};
    }
    // Names that repeat are still names; the reader notes the repeats.
    return text.empty() ? std::variant<std::size_t, std::string>(kNoColumn) : either(text);
}

// The first column headed as `role` whose cells are numbers, or missing ("", NA).
std::size_t FirstOf(const std::vector<std::string>& headers, const Rows& rows, ColumnRole role)
{
    for (std::size_t c = 0; c < headers.size(); ++c) {
        const bool numbers = std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
            return c >= row.size() || row[c].empty() || row[c] == "NA" || row[c] == "." ||
                   IsPrintedNumber(row[c]);
        });
        if (MeaningOf(headers[c]).role == role && numbers) {
            return c;
        }
    }
    return kNoColumn;
}

// A table without a BIC column whose parts give it: a log-likelihood, n, and a number of
// parameters headed as such. A "df" is no such header: broom's glance() prints the model's
// degrees of freedom under it, which are not its parameters.
bool CanComputeBic(const std::vector<std::string>& headers, const Rows& rows,
                   const ReadOptions& options)
{
    if (options.bicColumn) {
        return false;
    }
    const std::size_t k = FirstOf(headers, rows, ColumnRole::Parameters);
    if (k == kNoColumn || MeaningOf(headers[k]).role != ColumnRole::Parameters) {
        return false;
    }
    const std::string& header = headers[k];
    const bool counts = header != "df" && header != "Df" && header != "DF";
    return counts && FirstOf(headers, rows, ColumnRole::LogLikelihood) != kNoColumn &&
           FirstOf(headers, rows, ColumnRole::SampleSize) != kNoColumn;
}

std::string ColumnsNote(const std::vector<std::string>& headers, const ColumnPlan& plan)
{
    std::string text = plan.computeBic ? std::string("the BIC is computed")
                                       : "the BIC is " + Headed(headers, plan.bic);
    const std::pair<std::size_t, const char*> others[] = {
        {plan.name, "the names"},
        {plan.parameters, "the number of parameters"},
        {plan.prior, "the prior probabilities"},
        {plan.logLikelihood, "the log-likelihood"},
        {plan.sampleSize, "the number of observations"},
        {plan.sabic, "the sample-size adjusted BIC"},
    };
    for (const auto& [column, what] : others) {
        if (column != kNoColumn) {
            text += std::string("; ") + what + ", " + Headed(headers, column);
        }
    }
    return text + ".";
}

} // namespace

std::variant<ColumnPlan, ReadProblem> PlanColumns(const std::vector<std::string>& headers,
                                                  const Rows& rows, std::size_t line,
                                                  const ReadOptions& options,
                                                  std::vector<ReadNote>& notes)
{
    ColumnPlan plan;
    const auto bic = BicColumn(headers, options);
    if (const auto* problem = std::get_if<std::string>(&bic)) {
        if (!CanComputeBic(headers, rows, options)) {
            return ReadProblem{line, *problem};
        }
        plan.computeBic = true;
        notes.push_back({line, NoteKind::FitCheck,
                         "no column holds the BIC: each is computed from the log-likelihood, the "
                         "number of parameters and n, as -2 log L + k ln n."});
    } else {
        plan.bic = std::get<std::size_t>(bic);
    }
    const bool rowNames = !headers.empty() && headers.front().empty();
    const auto name = NameColumn(headers, rows, rowNames, options);
    if (const auto* problem = std::get_if<std::string>(&name)) {
        return ReadProblem{line, *problem};
    }
    plan.name = std::get<std::size_t>(name);
    if (plan.name != kNoColumn && plan.name == plan.bic) {
        return ReadProblem{line, "the names and the BICs cannot be one column, " +
                                     Headed(headers, plan.bic) + "."};
    }
    plan.parameters = FirstOf(headers, rows, ColumnRole::Parameters);
    plan.prior = FirstOf(headers, rows, ColumnRole::Prior);
    plan.logLikelihood = FirstOf(headers, rows, ColumnRole::LogLikelihood);
    plan.sampleSize = FirstOf(headers, rows, ColumnRole::SampleSize);
    plan.sabic = FirstOf(headers, rows, ColumnRole::Sabic);
    for (const std::size_t c : {plan.name, plan.bic, plan.parameters, plan.prior,
                                plan.logLikelihood, plan.sampleSize, plan.sabic}) {
        if (c != kNoColumn) {
            plan.fieldsNeeded = std::max(plan.fieldsNeeded, c + 1);
        }
    }
    notes.push_back({line, NoteKind::Columns, ColumnsNote(headers, plan), false, true});
    for (std::size_t c = 0; c < headers.size(); ++c) {
        const ColumnMeaning meaning = MeaningOf(headers[c]);
        if (meaning.role == ColumnRole::BicLookAlike) {
            notes.push_back({line, NoteKind::Columns,
                             QuotedHead(headers[c]) + " is " + std::string(meaning.what) +
                                 ", not the BIC: it is not used.",
                             false, true});
        }
    }
    if (plan.name == kNoColumn) {
        notes.push_back({line, NoteKind::GeneratedNames,
                         "no column holds the models' names: they are named \"Model 1\", "
                         "\"Model 2\" and so on, in the order of the data."});
    }
    return plan;
}

} // namespace selvane

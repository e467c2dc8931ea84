// The one list of the records' fields, which CSV, TSV, JSON and the language packages share.

#include "analysis/formats/Columns.h"

#include "analysis/evidence/Evidence.h"

#include <limits>
#include <optional>

namespace selvane {

namespace {

// NaN stands for a missing number in the Number columns.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

double NumberOrMissing(std::optional<double> value)
{
    return value.value_or(kMissing);
}

// Only the member of the value's kind is set; the other members keep their defaults.
FieldValue IntegerValue(std::size_t value)
{
    return {.integer = static_cast<std::int64_t>(value)};
}
FieldValue NumberValue(double value)
{
    return {.number = value};
}
FieldValue TextValue(std::string_view value)
{
    // A view, not a copy: it stays valid only as long as the string it refers to.
    return {.text = value};
}
FieldValue LogicalValue(bool value)
{
    return {.logical = value};
}

} // namespace

const std::array<RecordField, kRecordFieldCount>& RecordFields()
{
    using enum ColumnKind;
    // RecordOf returns its values in this order, and ColumnsOf matches them to fields by index, so
    // a field added, moved or dropped here must change there too, along with kRecordFieldCount.
    static constexpr std::array<RecordField, kRecordFieldCount> kFields = {{
        {"rank", Integer},
        {"name", Text},
        {"bic", Number},
        {"delta_bic", Number},
        {"posterior", Number},
        {"bayes_factor", Number},
        {"log10_bayes_factor", Number},
        {"cumulative_posterior", Number},
        {"evidence", Text},
        {"parameters", Number},
        {"prior", Number},
        {"log10_posterior", Number},
        {"in_confidence_set", Logical},
        {"tied", Logical},
        {"n", Number},
        {"log_likelihood", Number},
        {"sabic", Number},
        {"caic", Number},
    }};
    return kFields;
}

// In the order of RecordFields.
std::array<FieldValue, kRecordFieldCount> RecordOf(const EvidenceTable& table,
                                                   const EvidenceRow& row)
{
    // row.model is the model's index in the table, which the accessors below also take.
    const ModelRow& model = table.Model(row.model);
    // Each of the 18 values sits at the index of its field in RecordFields.
    return {
        IntegerValue(row.rank),
        TextValue(model.name),
        NumberValue(model.bic),
        NumberValue(row.deltaBic),
        NumberValue(row.posterior),
        NumberValue(row.bayesFactor),
        NumberValue(row.log10BayesFactor),
        NumberValue(row.cumulativePosterior),
        TextValue(row.evidence),
        NumberValue(NumberOrMissing(table.Parameters(row.model))),
        NumberValue(row.prior),
        NumberValue(row.log10Posterior),
        LogicalValue(row.inConfidenceSet),
        LogicalValue(row.tied),
        NumberValue(NumberOrMissing(table.SampleSize(row.model))),
        NumberValue(NumberOrMissing(table.LogLikelihood(row.model))),
        NumberValue(NumberOrMissing(table.Sabic(row.model))),
        NumberValue(NumberOrMissing(table.Caic(row.model))),
    };
}

EvidenceColumns ColumnsOf(const EvidenceTable& table, bool byRank)
{
    EvidenceColumns result;
    result.rows = table.Size();
    result.notes = table.Models().notes;
    result.problems = table.Models().problems;
    // The scale is stored by its key, such as "raftery", rather than as the enum.
    result.scale = std::string(Describe(table.Settings().scale).key);
    result.level = table.Settings().level;

    const auto& fields = RecordFields();
    // Each field gets one column, and only the vector that matches its kind is reserved.
    result.columns.resize(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        EvidenceColumn& column = result.columns[f];
        column.name = std::string(fields[f].name);
        column.kind = fields[f].kind;
        switch (column.kind) {
        case ColumnKind::Integer:
            column.integers.reserve(result.rows);
            break;
        case ColumnKind::Number:
            column.numbers.reserve(result.rows);
            break;
        case ColumnKind::Text:
            column.texts.reserve(result.rows);
            break;
        case ColumnKind::Logical:
            column.logicals.reserve(result.rows);
            break;
        }
    }
    for (std::size_t i = 0; i < result.rows; ++i) {
        // Ranks count from 1 and positions from 0: with 3 rows, byRank reads ranks 1, 2, 3 and
        // otherwise positions 0, 1, 2.
        const auto values = RecordOf(table, byRank ? table.ByRank(i + 1) : table.ByPosition(i));
        for (std::size_t f = 0; f < fields.size(); ++f) {
            EvidenceColumn& column = result.columns[f];
            switch (column.kind) {
            case ColumnKind::Integer:
                column.integers.push_back(values[f].integer);
                break;
            case ColumnKind::Number:
                column.numbers.push_back(values[f].number);
                break;
            case ColumnKind::Text:
                // Copied into owned strings, so the columns no longer depend on the table once it
                // is gone.
                column.texts.emplace_back(values[f].text);
                break;
            case ColumnKind::Logical:
                column.logicals.push_back(values[f].logical);
                break;
            }
        }
    }
    return result;
}

} // namespace selvane

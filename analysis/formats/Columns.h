#pragma once

#include "analysis/reading/ModelTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace selvane {

class EvidenceTable;
struct EvidenceRow;

// How a column's values are held.
enum class ColumnKind {
    Integer, // in `integers`
    Number,  // in `numbers`, NaN where the data gives no value
    Text,    // in `texts`
    Logical, // in `logicals`
};

// One field of the records of the evidence table (the CSV's columns), for every model; only
// the vector of its kind is filled.
struct EvidenceColumn {
    std::string name; // as the CSV's header names it: "delta_bic"
    ColumnKind kind = ColumnKind::Number;
    std::vector<std::int64_t> integers;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<bool> logicals;
};

// The evidence table as columns, for the language packages: the records that CSV, TSV and
// JSON print, field by field in their order, with what goes with them.
struct EvidenceColumns {
    std::size_t rows = 0;
    std::vector<EvidenceColumn> columns;
    std::vector<ReadNote> notes; // the reader's, each with its line
    std::vector<ReadProblem> problems;
    std::string scale; // the evidence scale's key: "raftery"
    double level = 0.95;
};

// The columns of `table`, its models by rank when `byRank` is set, else in the data's order.
EvidenceColumns ColumnsOf(const EvidenceTable& table, bool byRank);

// The same fields one record at a time, for writers that stream a table too large to hold
// twice.
struct RecordField {
    std::string_view name;
    ColumnKind kind = ColumnKind::Number;
};
inline constexpr std::size_t kRecordFieldCount = 18;
const std::array<RecordField, kRecordFieldCount>& RecordFields();

// A field's value, in the member of its kind; `text` refers into the table.
struct FieldValue {
    std::int64_t integer = 0;
    double number = 0.0;
    std::string_view text{};
    bool logical = false;
};
std::array<FieldValue, kRecordFieldCount> RecordOf(const EvidenceTable& table,
                                                   const EvidenceRow& row);

} // namespace selvane

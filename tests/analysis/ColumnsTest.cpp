/*
 * Checks that the named, typed columns from ColumnsOf hold, field for field, what the CSV form of
 * the same evidence table prints. CsvRecords splits that CSV, AsCsv renders one column value the
 * way the CSV writes it, and Named looks a column up by name. The main test runs table-driven
 * cases covering order, rank, missing values, other scales and a Bayes factor too large for a
 * double. Two smaller tests check that each column fills only the vector of its own kind, and that
 * read notes and their line numbers pass through unchanged.
 */
#include "analysis/formats/Columns.h"

#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/text/DecimalText.h"
#include "tests/analysis/EvidenceTables.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace selvane {
namespace {

using test::Models;
using test::Table;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The records of a CSV text, which holds no quoted field here, split at CR LF and commas.
std::vector<std::vector<std::string>> CsvRecords(const std::string& csv)
{
    // Every record, the last one included, is taken to end with CR LF; each pass reads up to the
    // next CR LF and steps past its two bytes.
    std::vector<std::vector<std::string>> records;
    for (std::size_t start = 0; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start);
        const std::string record = csv.substr(start, end - start);
        start = end + 2;
        std::vector<std::string> fields;
        for (std::size_t at = 0;;) {
            const std::size_t comma = record.find(',', at);
            // On the last field the comma is npos, so comma - at wraps to a huge count and substr
            // takes the rest of the record: "a,b" gives "a" then "b", and an empty record gives
            // one empty field.
            fields.push_back(record.substr(at, comma - at));
            if (comma == std::string::npos) {
                break;
            }
            at = comma + 1;
        }
        records.push_back(fields);
    }
    return records;
}

// The value of `column` at `row` as the CSV writes it.
std::string AsCsv(const EvidenceColumn& column, std::size_t row)
{
    // Only the vector matching the column's kind is read; at() throws if the row is past its end.
    switch (column.kind) {
    case ColumnKind::Integer:
        return std::to_string(column.integers.at(row));
    case ColumnKind::Number: {
        const double value = column.numbers.at(row);
        // A missing number is an empty CSV field, and an infinity is written as Inf or -Inf rather
        // than as digits.
        if (std::isnan(value)) {
            return "";
        }
        if (std::isinf(value)) {
            return value > 0 ? "Inf" : "-Inf";
        }
        return ShortestDecimal(value);
    }
    case ColumnKind::Text:
        return column.texts.at(row);
    case ColumnKind::Logical:
        return column.logicals.at(row) ? "TRUE" : "FALSE";
    }
    // Reached only for a kind value outside the four enumerators.
    return "?";
}

// Finds a column by its exact name, comparing against each column in order.
const EvidenceColumn& Named(const EvidenceColumns& columns, const std::string& name)
{
    for (const EvidenceColumn& column : columns.columns) {
        if (column.name == name) {
            return column;
        }
    }
    // ADD_FAILURE records a non-fatal failure, and the first column is returned so the caller
    // still has a reference and the test can go on.
    ADD_FAILURE() << "no column " << name;
    return columns.columns.front();
}

// Each case builds a table from BICs and compares the columns with both expected values and the
// CSV text.
TEST(ColumnsTest, ColumnsAreTheRecordsOfTheCsv)
{
    const struct {
        const char* meaning;
        std::vector<double> bics;
        std::vector<double> parameters, sampleSizes;
        EvidenceSettings settings;
        bool byRank = false;
        std::vector<std::string> names;
        std::vector<std::int64_t> ranks;
        // The tied case expects data order, m1 before m2, when both have BIC 10.
        std::vector<double> parametersSeen; // NaN where the data gives none
        std::string scale;
        double level = 0.95;
    } cases[] = {
        {"in the data's order",
         {170.43, 162.52, 161.45},
         {},
         {},
         {},
         false,
         {"m1", "m2", "m3"},
         {3, 2, 1},
         {kNone, kNone, kNone},
         "raftery",
         0.95},
        {"by rank",
         {170.43, 162.52, 161.45},
         {},
         {},
         {},
         true,
         {"m3", "m2", "m1"},
         {1, 2, 3},
         {kNone, kNone, kNone},
         "raftery",
         0.95},
        {"parameters given, n missing for one model",
         {100, 104},
         {3, 5},
         {50, kNone},
         {},
         true,
         {"m1", "m2"},
         {1, 2},
         {3, 5},
         "raftery",
         0.95},
        {"another scale and level",
         {100, 101, 130},
         {},
         {},
         {.scale = EvidenceScale::KassRaftery1995, .level = 0.99},
         false,
         {"m1", "m2", "m3"},
         {1, 2, 3},
         {kNone, kNone, kNone},
         "kass-raftery",
         0.99},
        {"a Bayes factor beyond a double's range",
         {0, 3000},
         {},
         {},
         {},
         false,
         {"m1", "m2"},
         {1, 2},
         {kNone, kNone},
         "raftery",
         0.95},
        {"tied models",
         {10, 10, 12},
         {},
         {},
         {},
         true,
         {"m1", "m2", "m3"},
         {1, 2, 3},
         {kNone, kNone, kNone},
         "raftery",
         0.95},
    };
    // In "in the data's order" the smallest BIC 161.45 belongs to m3, so the ranks read 3, 2, 1;
    // byRank reverses the names into 1, 2, 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        ModelTable models = Models(c.bics);
        models.parameters = c.parameters;
        models.sampleSizes = c.sampleSizes;
        const EvidenceTable table = Table(models, c.settings);
        const EvidenceColumns columns = ColumnsOf(table, c.byRank);

        EXPECT_EQ(columns.scale, c.scale);
        EXPECT_EQ(columns.level, c.level);
        // One row per model, whatever the order.
        EXPECT_EQ(columns.rows, c.bics.size());
        EXPECT_EQ(Named(columns, "name").texts, c.names);
        EXPECT_EQ(Named(columns, "rank").integers, c.ranks);
        const std::vector<double>& parameters = Named(columns, "parameters").numbers;
        ASSERT_EQ(parameters.size(), c.parametersSeen.size());
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            // NaN never equals NaN, so a missing parameter is matched with isnan instead of ==.
            EXPECT_TRUE(std::isnan(c.parametersSeen[i]) ? std::isnan(parameters[i])
                                                        : parameters[i] == c.parametersSeen[i])
                << i;
        }

        // Field by field what the CSV prints: the two cannot drift apart.
        const auto records =
            CsvRecords(EvidenceText(table, TableFormat::Csv, {.byRank = c.byRank, .notes = {}}));
        // One header record plus one record per row.
        ASSERT_EQ(records.size(), columns.rows + 1);
        ASSERT_EQ(records[0].size(), columns.columns.size());
        for (std::size_t f = 0; f < columns.columns.size(); ++f) {
            const EvidenceColumn& column = columns.columns[f];
            // The header field at each position must be the column's name, so column order and CSV
            // order agree.
            EXPECT_EQ(column.name, records[0][f]);
            for (std::size_t row = 0; row < columns.rows; ++row) {
                EXPECT_EQ(AsCsv(column, row), records[row + 1][f]) << column.name << " " << row;
            }
        }
    }
}

TEST(ColumnsTest, OnlyTheVectorOfAColumnsKindIsFilled)
{
    // Three models give three rows, so the filled vector holds 3 entries and the other three stay
    // empty.
    const EvidenceColumns columns = ColumnsOf(Table(Models({1, 2, 3})), true);
    for (const EvidenceColumn& column : columns.columns) {
        SCOPED_TRACE(column.name);
        EXPECT_EQ(column.integers.size(), column.kind == ColumnKind::Integer ? 3u : 0u);
        EXPECT_EQ(column.numbers.size(), column.kind == ColumnKind::Number ? 3u : 0u);
        EXPECT_EQ(column.texts.size(), column.kind == ColumnKind::Text ? 3u : 0u);
        EXPECT_EQ(column.logicals.size(), column.kind == ColumnKind::Logical ? 3u : 0u);
    }
}

// Notes added to the model table must reach the columns unchanged, with their line numbers.
TEST(ColumnsTest, NotesKeepTheirLines)
{
    ModelTable models = Models({1, 2});
    models.notes.push_back({.line = 1, .kind = NoteKind::Header, .text = "a header."});
    models.notes.push_back({.line = 4, .kind = NoteKind::BlankLine, .text = "a blank line."});
    const EvidenceColumns columns = ColumnsOf(Table(models), false);
    ASSERT_EQ(columns.notes.size(), 2u);
    EXPECT_EQ(columns.notes[1].line, 4u);
    EXPECT_EQ(NoteLine(columns.notes[1]), "line 4: a blank line.");
    EXPECT_TRUE(columns.problems.empty());
}

} // namespace
} // namespace selvane

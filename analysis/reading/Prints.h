#pragma once

#include "analysis/reading/ModelTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace selvane {

// One line of the data with its number, from 1.
struct Line {
    std::string text;
    std::size_t number = 0;
};

// A table as cells, whatever its shape: a header per column ("" for R's column of row
// names), and the cells of each row in the order of the columns.
struct CellTable {
    std::vector<std::string> headers;
    bool rowNames = false; // column 0 holds the rows' names and has no header
    std::size_t headerLine = 0;
    struct Row {
        std::size_t line = 0;
        std::vector<std::string> cells;
    };
    std::vector<Row> rows;
    // Models as columns (a transposed table or a named vector): a row is a column of the print.
    bool transposed = false;
    std::string shape; // the shape in words, for the note that names it
};

// The printed tables a console, knitr or tibble write, read whole from `all` (the data's
// lines after anything before the table's header): an aligned print, whose values belong to
// the header they stand under; a pipe table; a table with its models as columns or a named
// vector. Nothing where `all` are none of these. Lines that are not rows are skipped with
// a note in `notes`; a problem (a hidden BIC column, say) goes into `problems`.
std::optional<CellTable> ReadPrint(const std::vector<Line>& all, std::vector<ReadNote>& notes,
                                   std::vector<ReadProblem>& problems);

// Whether `text` is a header of a print: a line of words in which some word names a
// column Selvane knows (BIC, AIC, logLik, df, ...).
bool NamesAKnownColumn(const std::vector<std::string>& words);

// Whether `cell` is a number as R prints one, with a decimal point or comma; "170." too, a
// number cut to its significant digits with its point.
bool IsPrintedNumber(std::string_view cell);

// Whether the data's first lines hold a printed table that ReadPrint reads, looked at
// without reading it.
bool LooksPrinted(const std::vector<Line>& sample);

// The words of a line split at runs of blanks.
std::vector<std::string> Words(std::string_view line);

} // namespace selvane

// The GitHub-flavoured Markdown table, its caption and footnotes in a paragraph under it.

#include "analysis/formats/Forms.h"
#include "analysis/text/LineEnd.h"

#include <ostream>

namespace selvane::forms {

namespace {

std::string MarkdownEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        // A line break would end the table's row.
        escaped += c == '\r' || c == '\n' ? ' ' : c;
    }
    return escaped;
}

} // namespace

// Writes a header row of the readable columns plus the set column, then the alignment row, then
// one row per model in rank order, and after a blank line the caption with every footnote on that
// same line.
void WriteMarkdown(std::ostream& out, const EvidenceTable& table)
{
    const std::string setHeading = ConfidenceSetHeading(table);
    const std::vector<ReadableColumn> columns = ReadableColumns(table);
    out << "|";
    for (const ReadableColumn& column : columns) {
        out << " " << column.heading << " |";
    }
    out << " " << setHeading << " |" << kLineEnd << "|";
    for (const ReadableColumn& column : columns) {
        // Numeric columns are right-aligned and text columns left-aligned.
        out << (column.number ? " ---: |" : " :--- |");
    }
    out << " :--- |" << kLineEnd;
    // Ranks run from 1 to Size.
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        out << "|";
        for (const ReadableColumn& column : columns) {
            out << " " << MarkdownEscaped(ReadableCell(column, row)) << " |";
        }
        out << " " << SetCell(row) << " |" << kLineEnd;
    }
    // The last row already ended its line, so this line end leaves a blank line. That keeps the
    // caption a paragraph of its own rather than another row.
    out << kLineEnd << TableCaption(table);
    for (const std::string& footnote : TableFootnotes(table)) {
        out << " " << MarkdownEscaped(footnote);
    }
    out << kLineEnd;
}

} // namespace selvane::forms

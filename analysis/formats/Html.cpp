// The HTML <table> with its caption, and the footnotes as paragraphs under it.

#include "analysis/formats/Forms.h"
#include "analysis/text/LineEnd.h"

#include <ostream>

namespace selvane::forms {

std::string MarkupEscaped(std::string_view text)
{
    // Every character is handled once, so nothing is escaped twice: a<b & "c" becomes a&lt;b &amp;
    // &quot;c&quot;.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void WriteHtml(std::ostream& out, const EvidenceTable& table)
{
    // The heading and the column list are computed once and reused for every row.
    const std::string setHeading = ConfidenceSetHeading(table);
    const std::vector<ReadableColumn> columns = ReadableColumns(table);
    out << "<table class=\"selvane-evidence\">" << kLineEnd << "<caption>"
        << MarkupEscaped(TableCaption(table)) << "</caption>" << kLineEnd << "<thead><tr>";
    for (const ReadableColumn& column : columns) {
        out << "<th scope=\"col\">" << MarkupEscaped(column.heading) << "</th>";
    }
    out << "<th scope=\"col\">" << MarkupEscaped(setHeading) << "</th></tr></thead>" << kLineEnd
        << "<tbody>" << kLineEnd;
    // Tables for people list the models by rank, from 1 to Size().
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        // Rows in the confidence set carry the in-set class for styling.
        out << (row.inConfidenceSet ? "<tr class=\"in-set\">" : "<tr>");
        for (const ReadableColumn& column : columns) {
            const std::string text = MarkupEscaped(ReadableCell(column, row));
            // The model's name becomes the row's header cell, which is why it is picked out by its
            // heading.
            if (column.heading == "Model") {
                out << "<th scope=\"row\">" << text << "</th>";
            } else {
                out << (column.number ? "<td class=\"number\">" : "<td>") << text << "</td>";
            }
        }
        // SetCell gives only "yes" or "no", so it is written without escaping.
        out << "<td>" << SetCell(row) << "</td></tr>" << kLineEnd;
    }
    out << "</tbody>" << kLineEnd << "</table>" << kLineEnd;
    // The footnotes come after the table as escaped paragraphs, in the order TableFootnotes gives
    // them.
    for (const std::string& footnote : TableFootnotes(table)) {
        out << "<p>" << MarkupEscaped(footnote) << "</p>" << kLineEnd;
    }
}

} // namespace selvane::forms

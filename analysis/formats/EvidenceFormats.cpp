// The evidence table in the form asked for: each form is written in a file of its own.

#include "analysis/formats/EvidenceFormats.h"

#include "analysis/formats/Forms.h"

#include <ostream>
#include <sstream>

namespace selvane {

std::string_view FormatKey(TableFormat format)
{
    // Text is keyed "table", the name the option uses.
    switch (format) {
    case TableFormat::Text:
        return "table";
    case TableFormat::Markdown:
        return "markdown";
    case TableFormat::Latex:
        return "latex";
    case TableFormat::Html:
        return "html";
    case TableFormat::Svg:
        return "svg";
    case TableFormat::Csv:
        return "csv";
    case TableFormat::Tsv:
        return "tsv";
    case TableFormat::Json:
        return "json";
    }
    // Reached only for a value outside the enumerators, and it gives an empty key.
    return "";
}

std::optional<TableFormat> FormatNamed(std::string_view key)
{
    // Looks the key up through FormatKey, so the two always agree; "text" finds nothing.
    for (const TableFormat format : kTableFormats) {
        if (FormatKey(format) == key) {
            return format;
        }
    }
    return std::nullopt;
}

void WriteEvidence(std::ostream& out, const EvidenceTable& table, TableFormat format,
                   const FormatOptions& options)
{
    // Only the plain-text table reads the notes, and only the record forms read byRank; the other
    // forms ignore the options.
    switch (format) {
    case TableFormat::Text:
        forms::WriteText(out, table, options);
        break;
    case TableFormat::Markdown:
        forms::WriteMarkdown(out, table);
        break;
    case TableFormat::Latex:
        forms::WriteLatex(out, table);
        break;
    case TableFormat::Html:
        forms::WriteHtml(out, table);
        break;
    case TableFormat::Svg:
        forms::WriteSvg(out, table);
        break;
    case TableFormat::Csv:
    case TableFormat::Tsv:
    case TableFormat::Json:
        forms::WriteRecords(out, table, format, options.byRank);
        break;
    }
}

std::string EvidenceText(const EvidenceTable& table, TableFormat format,
                         const FormatOptions& options)
{
    // Gives the written form as a string, for callers that want text rather than a stream.
    std::ostringstream out;
    WriteEvidence(out, table, format, options);
    return out.str();
}

} // namespace selvane

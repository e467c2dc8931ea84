// The booktabs table, its caption carrying the footnotes.

#include "analysis/Version.h"
#include "analysis/formats/Forms.h"
#include "analysis/text/LineEnd.h"

#include <ostream>

namespace selvane::forms {

namespace {

std::string LatexEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\textbackslash{}";
            break;
        case '~':
            escaped += "\\textasciitilde{}";
            break;
        case '^':
            escaped += "\\textasciicircum{}";
            break;
        case '&':
        case '%':
        case '$':
        case '#':
        case '_':
        case '{':
        case '}':
            escaped += '\\';
            escaped += c;
            break;
        case '\r':
        case '\n':
            escaped += ' ';
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The table's own words in LaTeX: escaped, and with the few characters beyond ASCII that
// they use written as commands, which pdflatex's default input encoding lacks. A model's
// name is the user's and is only escaped: a paper that uses names beyond ASCII sets up its
// encoding for them.
std::string LatexWords(std::string_view text)
{
    static constexpr struct {
        std::string_view character;
        std::string_view command;
    } kCommands[] = {{"Δ", "$\\Delta$"}, {"−", "$-$"}};
    std::string latex = LatexEscaped(text);
    for (const auto& [character, command] : kCommands) {
        for (std::size_t at = latex.find(character); at != std::string::npos;
             at = latex.find(character, at + command.size())) {
            latex.replace(at, character.size(), command);
        }
    }
    return latex;
}

// A number of a readable table in LaTeX: exponent text as a power of ten.
std::string LatexNumber(std::string_view text)
{
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) {
        return std::string(text);
    }
    const std::string_view mantissa = text.substr(0, e);
    std::string_view exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') {
        exponent.remove_prefix(1);
    }
    std::string latex = "$";
    latex += mantissa;
    latex += " \\times 10^{";
    latex += negative ? "-" : "";
    latex += exponent;
    latex += "}$";
    return latex;
}

} // namespace

void WriteLatex(std::ostream& out, const EvidenceTable& table)
{
    const std::string setHeading = ConfidenceSetHeading(table);
    const std::vector<ReadableColumn> columns = ReadableColumns(table);
    std::string alignment;
    for (const ReadableColumn& column : columns) {
        alignment += column.number ? 'r' : 'l';
    }
    alignment += 'l';
    std::string caption = TableCaption(table);
    for (const std::string& footnote : TableFootnotes(table)) {
        caption += " " + footnote;
    }
    out << "% Made by Selvane " << version::kFull << "; needs \\usepackage{booktabs}." << kLineEnd
        << "\\begin{table}" << kLineEnd << "  \\centering" << kLineEnd << "  \\caption{"
        << LatexWords(caption) << "}" << kLineEnd << "  \\begin{tabular}{" << alignment << "}"
        << kLineEnd << "    \\toprule" << kLineEnd << "    ";
    for (const ReadableColumn& column : columns) {
        out << LatexWords(column.heading) << " & ";
    }
    out << LatexWords(setHeading) << " \\\\" << kLineEnd << "    \\midrule" << kLineEnd;
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        out << "    ";
        for (const ReadableColumn& column : columns) {
            const std::string& cell = ReadableCell(column, row);
            out << (column.number ? LatexNumber(cell) : LatexEscaped(cell)) << " & ";
        }
        out << SetCell(row) << " \\\\" << kLineEnd;
    }
    out << "    \\bottomrule" << kLineEnd << "  \\end{tabular}" << kLineEnd << "\\end{table}"
        << kLineEnd;
}

} // namespace selvane::forms

#include "analysis/formats/EvidenceFormats.h"

#include "analysis/Version.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

namespace selvane {

namespace {

// RFC 4180 ends every record with CR LF, whatever the platform.
constexpr std::string_view kCsvRecordEnd = "\r\n";

// ---- Numbers for people ----------------------------------------------------------------

// "3.2e+434": a number in exponent form with `digits` significant digits, from its double
// where one holds it, and from its log10 where none does, so that numbers far beyond the
// range of a double still print exactly.
std::string ExponentText(double value, double log10Value, int digits)
{
    if (value >= 1e-300 && value <= 1e300) {
        return ScientificDecimal(value, digits);
    }
    double exponent = std::floor(log10Value);
    std::string mantissa = FixedDecimal(std::pow(10.0, log10Value - exponent), digits - 1);
    if (mantissa.starts_with("10")) {
        exponent += 1.0;
        mantissa = FixedDecimal(1.0, digits - 1);
    }
    const std::string exponentDigits = FixedDecimal(std::fabs(exponent), 0);
    mantissa += exponent < 0 ? "e-" : "e+";
    if (exponentDigits.size() < 2) {
        mantissa += '0';
    }
    mantissa += exponentDigits;
    return mantissa;
}

// A probability: four decimals, or exponent text below 0.0001 so that nothing tiny shows
// as a false 0; `log10Value` is asked for only then.
template <class Log10> std::string ProbabilityText(double value, Log10 log10Value)
{
    if (value >= 0.0001) {
        return FixedDecimal(value, 4);
    }
    return ExponentText(value, log10Value(), 2);
}

std::string BayesFactorText(const EvidenceRow& row)
{
    if (row.log10BayesFactor < 4.0) {
        return FixedDecimal(row.bayesFactor, 2);
    }
    return ExponentText(row.bayesFactor, row.log10BayesFactor, 2);
}

std::string DeltaText(double delta)
{
    if (delta < 1e7) {
        return FixedDecimal(delta, 2);
    }
    return ExponentText(delta, std::log10(delta), 3);
}

std::string LevelPercent(double level)
{
    // 0.95 is "95", 0.999 is "99.9": the shortest text of the percentage as people write it.
    const double percent = std::round(level * 100.0 * 1e6) / 1e6;
    return ShortestDecimal(percent);
}

// ---- Numbers for programs ------------------------------------------------------------

// R's read.csv and Python's float() both read these.
std::string DelimitedNumber(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Inf" : "-Inf";
    }
    return ShortestDecimal(value);
}

// JSON has no infinity; null says "no number" where 1e999 would be read as the largest
// double by some readers.
std::string JsonNumber(double value)
{
    return std::isfinite(value) ? ShortestDecimal(value) : std::string("null");
}

// ---- Escaping ------------------------------------------------------------------------

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string TsvField(std::string_view text)
{
    std::string field(text);
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
        ' ');
    return field;
}

std::string MarkupEscaped(std::string_view text)
{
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

// ---- The columns of a table for people -------------------------------------------------

const std::string& SetCell(const ReadableRow& row)
{
    static const std::string yes = "yes";
    static const std::string no = "no";
    return row.inConfidenceSet ? yes : no;
}

// `text` in lines of at most `width` characters, broken at blanks; lines after the first
// start with `indent`.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width,
                                 const std::string& indent = {})
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t space = std::min(text.find(' ', pos), text.size());
        const std::string word = text.substr(pos, space - pos);
        if (!line.empty() && CodePointCount(line) + 1 + CodePointCount(word) > width) {
            lines.push_back(line);
            line = indent;
        } else if (!line.empty()) {
            line += ' ';
        }
        line += word;
        pos = space + 1;
    }
    lines.push_back(line);
    return lines;
}

std::string ScaleNote(const EvidenceTable& table)
{
    return "Evidence for the model with the smallest BIC against each model: " +
           std::string(Describe(table.Settings().scale).summary);
}

void WriteText(std::ostream& out, const EvidenceTable& table, const FormatOptions& options)
{
    const std::string setHeading = ConfidenceSetHeading(table);
    std::vector<ReadableColumn> columns = ReadableColumns(table);
    columns.push_back({setHeading, false, nullptr});

    // Numbers are ASCII: one byte a character.
    const auto widthOf = [&](std::size_t c, std::string_view cell) {
        return columns[c].number ? cell.size() : CodePointCount(cell);
    };
    // Two passes, so that no row is kept: the widths first, then the rows.
    std::vector<std::size_t> widths(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        widths[c] = CodePointCount(columns[c].heading);
    }
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            widths[c] = std::max(widths[c], widthOf(c, ReadableCell(columns[c], row)));
        }
    }
    std::string text;
    const auto line = [&](const auto& cell) {
        text.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string_view content = cell(c);
            const std::size_t length = widthOf(c, content);
            const std::size_t padding = widths[c] > length ? widths[c] - length : 0;
            text.append(c > 0 ? 2 : 0, ' ');
            text.append(columns[c].number ? padding : 0, ' ');
            text += content;
            text.append(columns[c].number ? 0 : padding, ' ');
        }
        while (text.ends_with(' ')) {
            text.pop_back();
        }
        text += kLineEnd;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    line([&](std::size_t c) { return columns[c].heading; });
    std::size_t ruleWidth = 2 * (columns.size() - 1);
    for (const std::size_t width : widths) {
        ruleWidth += width;
    }
    out << std::string(ruleWidth, '-') << kLineEnd;
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        line([&](std::size_t c) { return std::string_view(ReadableCell(columns[c], row)); });
    }
    // The texts under the table are as wide as it is, and no narrower than a screen.
    constexpr std::size_t kNarrowest = 80;
    const std::size_t textWidth = std::max(ruleWidth, kNarrowest);
    out << kLineEnd;
    for (const std::string& footnote : TableFootnotes(table)) {
        for (const std::string& part : Wrapped(footnote, textWidth)) {
            out << part << kLineEnd;
        }
    }
    if (!options.notes.empty()) {
        out << kLineEnd << "Notes on the data:" << kLineEnd;
        for (const ReadNote& note : options.notes) {
            for (const std::string& part : Wrapped(NoteLine(note), textWidth - 2, "  ")) {
                out << "  " << part << kLineEnd;
            }
        }
    }
}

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
        out << (column.number ? " ---: |" : " :--- |");
    }
    out << " :--- |" << kLineEnd;
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        out << "|";
        for (const ReadableColumn& column : columns) {
            out << " " << MarkdownEscaped(ReadableCell(column, row)) << " |";
        }
        out << " " << SetCell(row) << " |" << kLineEnd;
    }
    out << kLineEnd << TableCaption(table);
    for (const std::string& footnote : TableFootnotes(table)) {
        out << " " << MarkdownEscaped(footnote);
    }
    out << kLineEnd;
}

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
        << LatexEscaped(caption) << "}" << kLineEnd << "  \\begin{tabular}{" << alignment << "}"
        << kLineEnd << "    \\toprule" << kLineEnd << "    ";
    for (const ReadableColumn& column : columns) {
        out << (column.heading == "ΔBIC" ? std::string("$\\Delta$BIC")
                                         : LatexEscaped(column.heading))
            << " & ";
    }
    out << LatexEscaped(setHeading) << " \\\\" << kLineEnd << "    \\midrule" << kLineEnd;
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

void WriteHtml(std::ostream& out, const EvidenceTable& table)
{
    const std::string setHeading = ConfidenceSetHeading(table);
    const std::vector<ReadableColumn> columns = ReadableColumns(table);
    out << "<table class=\"selvane-evidence\">" << kLineEnd << "<caption>"
        << MarkupEscaped(TableCaption(table)) << "</caption>" << kLineEnd << "<thead><tr>";
    for (const ReadableColumn& column : columns) {
        out << "<th scope=\"col\">" << MarkupEscaped(column.heading) << "</th>";
    }
    out << "<th scope=\"col\">" << MarkupEscaped(setHeading) << "</th></tr></thead>" << kLineEnd
        << "<tbody>" << kLineEnd;
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        out << (row.inConfidenceSet ? "<tr class=\"in-set\">" : "<tr>");
        for (const ReadableColumn& column : columns) {
            const std::string text = MarkupEscaped(ReadableCell(column, row));
            if (column.heading == "Model") {
                out << "<th scope=\"row\">" << text << "</th>";
            } else {
                out << (column.number ? "<td class=\"number\">" : "<td>") << text << "</td>";
            }
        }
        out << "<td>" << SetCell(row) << "</td></tr>" << kLineEnd;
    }
    out << "</tbody>" << kLineEnd << "</table>" << kLineEnd;
    for (const std::string& footnote : TableFootnotes(table)) {
        out << "<p>" << MarkupEscaped(footnote) << "</p>" << kLineEnd;
    }
}

// ---- The chart ----------------------------------------------------------------------------

void WriteSvg(std::ostream& out, const EvidenceTable& table)
{
    // The most probable models, one bar each; the rest are summed in a line below.
    constexpr std::size_t kMostBars = 30;
    constexpr std::size_t kLongestName = 28;
    constexpr int kCharacterWidth = 8; // of the 12-pixel sans-serif font, at its widest
    constexpr int kBarHeight = 16;
    constexpr int kRowHeight = 22;
    constexpr int kBarWidth = 360;
    constexpr int kTop = 52;
    const std::size_t bars = std::min(kMostBars, table.Size());

    std::vector<std::string> names;
    std::size_t longest = 0;
    for (std::size_t k = 1; k <= bars; ++k) {
        std::string name(table.Model(table.ByRank(k).model).name);
        if (CodePointCount(name) > kLongestName) {
            name = std::string(FirstCodePoints(name, kLongestName - 1)) + "…";
        }
        longest = std::max(longest, CodePointCount(name));
        names.push_back(std::move(name));
    }
    const int left = 24 + static_cast<int>(longest) * kCharacterWidth;
    const int width = left + kBarWidth + 90;
    const int axis = kTop + static_cast<int>(bars) * kRowHeight + 4;
    const bool rest = bars < table.Size();
    const int height = axis + 44 + (rest ? 20 : 0);
    const std::string setHeading =
        "the " + LevelPercent(table.Settings().level) + "% confidence set";

    std::string description =
        "Bar chart of the posterior probability of each model, most probable first; the " +
        std::to_string(table.ConfidenceSetSize()) + " models of " + setHeading +
        " are drawn solid, the others pale.";
    for (std::size_t k = 1; k <= bars; ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        description +=
            " " + row.name + ": " + row.posterior + (row.inConfidenceSet ? " (in the set)." : ".");
    }
    // The posterior of the models not drawn, summed in log space so that it never reads as a
    // false 0.
    std::string restPosterior;
    if (rest) {
        // Ranked by posterior, so the first model not drawn is the largest term: 10^0.
        const double largest = table.ByRank(bars + 1).log10Posterior;
        double sum = 1.0;
        for (std::size_t k = bars + 2; k <= table.Size(); ++k) {
            sum += std::pow(10.0, table.ByRank(k).log10Posterior - largest);
        }
        const double log10Rest = largest + std::log10(sum);
        restPosterior = ProbabilityText(std::pow(10.0, log10Rest), [&] { return log10Rest; });
        description += ' ';
        description += std::to_string(table.Size() - bars);
        description += " more models: ";
        description += restPosterior;
        description += " together.";
    }

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height
        << "\" role=\"img\" aria-labelledby=\"selvane-chart-title selvane-chart-desc\" "
           "font-family=\"sans-serif\" font-size=\"12\" fill=\"currentColor\">"
        << kLineEnd << "<title id=\"selvane-chart-title\">Posterior probabilities of "
        << table.Size() << " models</title>" << kLineEnd << "<desc id=\"selvane-chart-desc\">"
        << MarkupEscaped(description) << "</desc>" << kLineEnd;
    out << "<text x=\"" << left << "\" y=\"20\" font-weight=\"bold\">Posterior probability</text>"
        << kLineEnd;
    // The legend.
    out << "<rect x=\"" << left << "\" y=\"30\" width=\"12\" height=\"10\" fill-opacity=\"0.85\"/>"
        << "<text x=\"" << left + 18 << "\" y=\"39\">in " << MarkupEscaped(setHeading) << "</text>"
        << "<rect x=\"" << left + 220 << "\" y=\"30\" width=\"12\" height=\"10\" "
        << "fill-opacity=\"0.25\" stroke=\"currentColor\"/>"
        << "<text x=\"" << left + 238 << "\" y=\"39\">outside it</text>" << kLineEnd;
    for (int tick = 0; tick <= 4; ++tick) {
        const int x = left + tick * kBarWidth / 4;
        out << "<line x1=\"" << x << "\" y1=\"" << kTop - 4 << "\" x2=\"" << x << "\" y2=\"" << axis
            << "\" stroke=\"currentColor\" stroke-opacity=\"0.3\"/>"
            << "<text x=\"" << x << "\" y=\"" << axis + 16 << "\" text-anchor=\"middle\">"
            << FixedDecimal(tick / 4.0, 2) << "</text>" << kLineEnd;
    }
    for (std::size_t k = 1; k <= bars; ++k) {
        const EvidenceRow row = table.ByRank(k);
        const ReadableRow text = Readable(table, row);
        const int y = kTop + static_cast<int>(k - 1) * kRowHeight;
        const double barWidth = std::max(0.0, row.posterior) * kBarWidth;
        const std::string barText = FixedDecimal(barWidth, 1);
        out << "<g><title>" << MarkupEscaped(text.name) << ": posterior " << text.posterior
            << "</title>"
            << "<text x=\"" << left - 8 << "\" y=\"" << y + 12 << "\" text-anchor=\"end\">"
            << MarkupEscaped(names[k - 1]) << "</text>"
            << "<rect x=\"" << left << "\" y=\"" << y << "\" width=\"" << barText << "\" height=\""
            << kBarHeight << "\" "
            << (row.inConfidenceSet ? "fill-opacity=\"0.85\""
                                    : "fill-opacity=\"0.25\" stroke=\"currentColor\"")
            << "/>"
            << "<text x=\"" << FixedDecimal(left + barWidth + 6, 1) << "\" y=\"" << y + 12 << "\">"
            << text.posterior << "</text></g>" << kLineEnd;
    }
    out << "<text x=\"" << left << "\" y=\"" << axis + 34 << "\">Most probable first; "
        << table.ConfidenceSetSize() << " of the " << table.Size() << " models are in "
        << MarkupEscaped(setHeading) << ".</text>" << kLineEnd;
    if (rest) {
        out << "<text x=\"" << left << "\" y=\"" << axis + 54 << "\">" << table.Size() - bars
            << " more models, not drawn: " << restPosterior << " together.</text>" << kLineEnd;
    }
    out << "</svg>" << kLineEnd;
}

// ---- Tables for programs -----------------------------------------------------------------

constexpr std::array<std::string_view, 14> kFieldNames = {"rank",
                                                          "name",
                                                          "bic",
                                                          "delta_bic",
                                                          "posterior",
                                                          "bayes_factor",
                                                          "log10_bayes_factor",
                                                          "cumulative_posterior",
                                                          "evidence",
                                                          "parameters",
                                                          "prior",
                                                          "log10_posterior",
                                                          "in_confidence_set",
                                                          "tied"};

void WriteRecords(std::ostream& out, const EvidenceTable& table, TableFormat format, bool byRank)
{
    const bool json = format == TableFormat::Json;
    const char separator = format == TableFormat::Csv ? ',' : '\t';
    const std::string_view recordEnd = format == TableFormat::Csv ? kCsvRecordEnd : kLineEnd;
    // One record at a time, built in one string and written at once.
    std::string record;
    std::size_t field = 0;
    const auto append = [&](std::string_view value) {
        if (json) {
            record += field == 0 ? "  {" : ", ";
            record += JsonString(kFieldNames[field]);
            record += ": ";
        } else if (field > 0) {
            record += separator;
        }
        record += value;
        ++field;
    };
    const auto text = [&](std::string_view value) {
        append(json ? JsonString(value)
                    : (format == TableFormat::Csv ? CsvField(value) : TsvField(value)));
    };
    const auto number = [&](double value) {
        append(json ? JsonNumber(value) : DelimitedNumber(value));
    };
    const auto flag = [&](bool value) {
        append(json ? (value ? "true" : "false") : (value ? "TRUE" : "FALSE"));
    };

    if (json) {
        record = "[";
        record += kLineEnd;
    } else {
        for (const std::string_view name : kFieldNames) {
            append(name);
        }
        record += recordEnd;
    }
    out << record;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        const EvidenceRow row = byRank ? table.ByRank(i + 1) : table.ByPosition(i);
        const std::optional<double> parameters = table.Parameters(row.model);
        record.clear();
        field = 0;
        append(std::to_string(row.rank));
        text(table.Model(row.model).name);
        number(table.Model(row.model).bic);
        number(row.deltaBic);
        number(row.posterior);
        number(row.bayesFactor);
        number(row.log10BayesFactor);
        number(row.cumulativePosterior);
        text(row.evidence);
        if (parameters) {
            number(*parameters);
        } else {
            append(json ? "null" : "");
        }
        number(row.prior);
        number(row.log10Posterior);
        flag(row.inConfidenceSet);
        flag(row.tied);
        if (json) {
            record += i + 1 < table.Size() ? "}," : "}";
            record += kLineEnd;
        } else {
            record += recordEnd;
        }
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    if (json) {
        out << "]" << kLineEnd;
    }
}

} // namespace

std::string JsonString(std::string_view text)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

std::string_view FormatKey(TableFormat format)
{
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
    return "";
}

std::optional<TableFormat> FormatNamed(std::string_view key)
{
    for (const TableFormat format : kTableFormats) {
        if (FormatKey(format) == key) {
            return format;
        }
    }
    return std::nullopt;
}

std::vector<ReadableColumn> ReadableColumns(const EvidenceTable& table)
{
    static const std::array<ReadableColumn, 10> kAll = {
        {{"Rank", true, &ReadableRow::rank},
         {"Model", false, &ReadableRow::name},
         {"k", true, &ReadableRow::parameters},
         {"BIC", true, &ReadableRow::bic},
         {"ΔBIC", true, &ReadableRow::deltaBic},
         {"Prior", true, &ReadableRow::prior},
         {"Posterior", true, &ReadableRow::posterior},
         {"Cumulative", true, &ReadableRow::cumulative},
         {"BF", true, &ReadableRow::bayesFactor},
         {"Evidence", false, &ReadableRow::evidence}}};
    std::vector<ReadableColumn> columns;
    for (const ReadableColumn& column : kAll) {
        // The number of parameters only where the data gives it.
        if (column.cell != &ReadableRow::parameters || table.ParametersGiven()) {
            columns.push_back(column);
        }
    }
    return columns;
}

const std::string& ReadableCell(const ReadableColumn& column, const ReadableRow& row)
{
    return column.cell != nullptr ? row.*column.cell : SetCell(row);
}

std::string TableCaption(const EvidenceTable& table)
{
    return "Posterior probabilities of " + std::to_string(table.Size()) +
           " models from their BICs, most probable first.";
}

std::vector<std::string> TableFootnotes(const EvidenceTable& table)
{
    std::vector<std::string> lines = {ConfidenceSetNote(table), ScaleNote(table),
                                      PriorsNote(table)};
    if (const std::string ties = TiesNote(table); !ties.empty()) {
        lines.push_back(ties);
    }
    return lines;
}

ReadableRow Readable(const EvidenceTable& table, const EvidenceRow& row)
{
    const ModelEntry& model = table.Model(row.model);
    const std::optional<double> parameters = table.Parameters(row.model);
    ReadableRow readable;
    readable.rank = std::to_string(row.rank);
    if (row.tied) {
        readable.rank += '=';
    }
    readable.name = model.name;
    readable.parameters = parameters ? ShortestDecimal(*parameters) : std::string();
    readable.bic = ShortestDecimal(model.bic + 0.0); // a BIC of -0 is 0 to a reader
    readable.deltaBic = DeltaText(row.deltaBic);
    readable.prior = ProbabilityText(row.prior, [&] { return std::log10(row.prior); });
    readable.posterior = ProbabilityText(row.posterior, [&] { return row.log10Posterior; });
    readable.cumulative = ProbabilityText(row.cumulativePosterior,
                                          [&] { return std::log10(row.cumulativePosterior); });
    readable.bayesFactor = BayesFactorText(row);
    readable.evidence = std::string(row.evidence);
    readable.inConfidenceSet = row.inConfidenceSet;
    return readable;
}

std::string ConfidenceSetHeading(const EvidenceTable& table)
{
    return "In " + LevelPercent(table.Settings().level) + "% set";
}

std::string ConfidenceSetNote(const EvidenceTable& table)
{
    const std::string level = LevelPercent(table.Settings().level);
    return "The " + level + "% confidence set holds " + std::to_string(table.ConfidenceSetSize()) +
           " of the " + std::to_string(table.Size()) +
           " models: the fewest top-ranked models whose posterior probabilities add up to at "
           "least " +
           ShortestDecimal(table.Settings().level) + ".";
}

std::string PriorsNote(const EvidenceTable& table)
{
    return table.PriorsGiven()
               ? "Prior probabilities as given, normalised to add up to 1; ranks follow the "
                 "posterior probabilities, while ΔBIC and the Bayes factor (BF) compare each "
                 "model with the smallest BIC."
               : "Prior probabilities equal; BF is the Bayes factor of the model with the "
                 "smallest BIC against each model.";
}

std::string TiesNote(const EvidenceTable& table)
{
    if (table.TiedModels() == 0) {
        return {};
    }
    return "= marks " + std::to_string(table.TiedModels()) +
           " models tied with another by an equal BIC.";
}

std::string NoteLine(const ReadNote& note)
{
    return note.line > 0 ? "line " + std::to_string(note.line) + ": " + note.text : note.text;
}

void WriteEvidence(std::ostream& out, const EvidenceTable& table, TableFormat format,
                   const FormatOptions& options)
{
    switch (format) {
    case TableFormat::Text:
        WriteText(out, table, options);
        break;
    case TableFormat::Markdown:
        WriteMarkdown(out, table);
        break;
    case TableFormat::Latex:
        WriteLatex(out, table);
        break;
    case TableFormat::Html:
        WriteHtml(out, table);
        break;
    case TableFormat::Svg:
        WriteSvg(out, table);
        break;
    case TableFormat::Csv:
    case TableFormat::Tsv:
    case TableFormat::Json:
        WriteRecords(out, table, format, options.byRank);
        break;
    }
}

std::string EvidenceText(const EvidenceTable& table, TableFormat format,
                         const FormatOptions& options)
{
    std::ostringstream out;
    WriteEvidence(out, table, format, options);
    return out.str();
}

std::string MethodsText(const EvidenceTable& table)
{
    const EvidenceScale scale = table.Settings().scale;
    const std::string level = LevelPercent(table.Settings().level);
    std::string text =
        "The " + std::to_string(table.Size()) +
        " candidate models were compared by the Bayesian Information Criterion (BIC; Schwarz, "
        "1978). Each model's ΔBIC is its BIC minus the smallest BIC of the set. Posterior model "
        "probabilities were approximated from the BICs as each model's prior probability times "
        "exp(−ΔBIC/2), normalised to add up to 1 over the set (Raftery, 1995), with " +
        std::string(table.PriorsGiven() ? "the prior probabilities given for the models"
                                        : "equal prior probabilities for all models") +
        ". The Bayes factor of the model with the smallest BIC against each model was "
        "approximated as exp(ΔBIC/2) (Kass & Raftery, 1995). The evidence was labelled on the "
        "scale of ";
    switch (scale) {
    case EvidenceScale::Raftery1995:
        text += "Raftery (1995), on ΔBIC: up to 2 weak, 2 to 6 positive, 6 to 10 strong and "
                "above 10 very strong";
        break;
    case EvidenceScale::KassRaftery1995:
        text += "Kass and Raftery (1995), on the Bayes factor: up to 3 not worth more than a "
                "bare mention, 3 to 20 positive, 20 to 150 strong and above 150 very strong";
        break;
    case EvidenceScale::Jeffreys1961:
        text += "Jeffreys (1961), on the Bayes factor: up to 3.16 barely worth mentioning, 3.16 "
                "to 10 substantial, 10 to 31.6 strong, 31.6 to 100 very strong and above 100 "
                "decisive";
        break;
    case EvidenceScale::LeeWagenmakers2013:
        text += "Lee and Wagenmakers (2013), on the Bayes factor: up to 3 anecdotal, 3 to 10 "
                "moderate, 10 to 30 strong, 30 to 100 very strong and above 100 extreme";
        break;
    }
    text += ", a value on a cut-off taking the lower label. The " + level +
            "% confidence set holds the fewest top-ranked models whose posterior probabilities "
            "add up to at least " +
            ShortestDecimal(table.Settings().level) + " (Burnham & Anderson, 2002); it held " +
            std::to_string(table.ConfidenceSetSize()) + " of the " + std::to_string(table.Size()) +
            " models. All quantities were computed in log space with Selvane " +
            std::string(version::kFull) + ".";

    struct Reference {
        std::string_view key;
        std::string_view text;
    };
    static constexpr std::array<Reference, 6> kReferences = {{
        {"burnham",
         "Burnham, K. P., & Anderson, D. R. (2002). Model selection and multimodel inference: A "
         "practical information-theoretic approach (2nd ed.). Springer. "
         "https://doi.org/10.1007/b97636"},
        {"jeffreys", "Jeffreys, H. (1961). Theory of probability (3rd ed.). Clarendon Press."},
        {"kass-raftery",
         "Kass, R. E., & Raftery, A. E. (1995). Bayes factors. Journal of the American Statistical "
         "Association, 90(430), 773–795. https://doi.org/10.1080/01621459.1995.10476572"},
        {"lee-wagenmakers",
         "Lee, M. D., & Wagenmakers, E.-J. (2013). Bayesian cognitive modeling: A practical "
         "course. Cambridge University Press. https://doi.org/10.1017/CBO9781139087759"},
        {"raftery",
         "Raftery, A. E. (1995). Bayesian model selection in social research. Sociological "
         "Methodology, 25, 111–163. https://doi.org/10.2307/271063"},
        {"schwarz",
         "Schwarz, G. (1978). Estimating the dimension of a model. The Annals of Statistics, 6(2), "
         "461–464. https://doi.org/10.1214/aos/1176344136"},
    }};
    text += std::string(kLineEnd) + std::string(kLineEnd) + "References" + std::string(kLineEnd) +
            std::string(kLineEnd);
    for (const Reference& reference : kReferences) {
        const bool cited = reference.key == "burnham" || reference.key == "kass-raftery" ||
                           reference.key == "raftery" || reference.key == "schwarz" ||
                           reference.key == Describe(scale).key;
        if (cited) {
            text += std::string(reference.text) + std::string(kLineEnd);
        }
    }
    return text;
}

} // namespace selvane

// The aligned plain-text table, with its footnotes and the reader's notes under it.

#include "analysis/formats/Forms.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <ostream>

namespace selvane::forms {

namespace {

// `text` in lines of at most `width` characters, broken at blanks; lines after the first
// start with `indent`.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width,
                                 const std::string& indent = {})
{
    // Splits at each blank and adds words until the next would pass `width` code points. A word
    // longer than `width` still gets a line of its own, since it only breaks before a non-empty
    // line. Empty text gives one empty line.
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // With no blank left, `find` gives npos, which is clamped to the end, so the last word
        // runs to the end of the text.
        const std::size_t space = std::min(text.find(' ', pos), text.size());
        const std::string word = text.substr(pos, space - pos);
        if (!line.empty() && CodePointCount(line) + 1 + CodePointCount(word) > width) {
            lines.push_back(line);
            // The indent counts toward the next line's width.
            line = indent;
        } else if (!line.empty()) {
            line += ' ';
        }
        line += word;
        // This skips the blank. After the last word, `pos` passes `text.size()` and the loop ends.
        pos = space + 1;
    }
    lines.push_back(line);
    return lines;
}

// Numbers are ASCII: one byte a character.
std::size_t CellWidth(const ReadableColumn& column, std::string_view cell)
{
    // Headings are still measured in code points by `ColumnWidths`.
    return column.number ? cell.size() : CodePointCount(cell);
}

// Two passes, so that no row is kept: the widths first, then the rows.
std::vector<std::size_t> ColumnWidths(const EvidenceTable& table,
                                      const std::vector<ReadableColumn>& columns)
{
    std::vector<std::size_t> widths(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Each column is at least as wide as its heading.
        widths[c] = CodePointCount(columns[c].heading);
    }
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            widths[c] = std::max(widths[c], CellWidth(columns[c], ReadableCell(columns[c], row)));
        }
    }
    return widths;
}

// The footnotes and the reader's notes, as wide as the table and no narrower than a screen.
void WriteNotesUnder(std::ostream& out, const EvidenceTable& table, std::size_t ruleWidth,
                     std::span<const ReadNote> notes)
{
    constexpr std::size_t kNarrowest = 80;
    // The text width never drops below 80. A 60-character rule still wraps notes at 80.
    const std::size_t textWidth = std::max(ruleWidth, kNarrowest);
    out << kLineEnd;
    for (const std::string& footnote : TableFootnotes(table)) {
        for (const std::string& part : Wrapped(footnote, textWidth)) {
            out << part << kLineEnd;
        }
    }
    if (!notes.empty()) {
        out << kLineEnd << "Notes on the data:" << kLineEnd;
        for (const ReadNote& note : notes) {
            // Each note is printed two blanks in, so it wraps two narrower. Continuation lines get
            // two more blanks, which makes four in all.
            for (const std::string& part : Wrapped(NoteLine(note), textWidth - 2, "  ")) {
                out << "  " << part << kLineEnd;
            }
        }
    }
}

} // namespace

void WriteText(std::ostream& out, const EvidenceTable& table, const FormatOptions& options)
{
    const std::string setHeading = ConfidenceSetHeading(table);
    std::vector<ReadableColumn> columns = ReadableColumns(table);
    // The confidence-set column is text, so it is aligned left. This also means `columns` is never
    // empty, so `columns.size() - 1` below cannot wrap.
    columns.push_back({setHeading, false, nullptr});
    const std::vector<std::size_t> widths = ColumnWidths(table, columns);

    std::string text;
    const auto line = [&](const auto& cell) {
        text.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string_view content = cell(c);
            const std::size_t length = CellWidth(columns[c], content);
            // Widths come from the same `CellWidth`, so this is zero at worst. The check keeps the
            // subtraction from wrapping.
            const std::size_t padding = widths[c] > length ? widths[c] - length : 0;
            text.append(c > 0 ? 2 : 0, ' ');
            // Numbers are aligned right by padding before them, and text is aligned left by
            // padding after it.
            text.append(columns[c].number ? padding : 0, ' ');
            text += content;
            text.append(columns[c].number ? 0 : padding, ' ');
        }
        // Trailing blanks from a left-aligned last column are trimmed.
        while (text.ends_with(' ')) {
            text.pop_back();
        }
        text += kLineEnd;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    line([&](std::size_t c) { return columns[c].heading; });
    // The rule spans every column plus two blanks per gap. Widths 5, 8 and 3 give 16 + 2·2 = 20.
    std::size_t ruleWidth = 2 * (columns.size() - 1);
    for (const std::size_t width : widths) {
        ruleWidth += width;
    }
    out << std::string(ruleWidth, '-') << kLineEnd;
    // Rows are rebuilt by rank, in the same order `ColumnWidths` measured them.
    for (std::size_t k = 1; k <= table.Size(); ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        line([&](std::size_t c) { return std::string_view(ReadableCell(columns[c], row)); });
    }
    WriteNotesUnder(out, table, ruleWidth, options.notes);
}

} // namespace selvane::forms

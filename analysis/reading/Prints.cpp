#include "analysis/reading/Prints.h"

#include "analysis/reading/ColumnRoles.h"
#include "analysis/reading/NonRows.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace selvane {

namespace {

// A word of a printed line and the columns it covers, counted in characters, as a console
// lines them up.
struct Word {
    std::string text;
    std::size_t start = 0;
    std::size_t end = 0; // one past its last character
};

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::vector<Word> PlacedWords(std::string_view line)
{
    std::vector<Word> words;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            ++column;
            continue;
        }
        Word word;
        word.start = column;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (!IsContinuationByte(line[i])) {
                ++column;
            }
            word.text += line[i++];
        }
        word.end = column;
        words.push_back(std::move(word));
    }
    return words;
}

// A value of a print: a number, or R's NA in its place.
bool IsNumber(std::string_view text)
{
    return IsPrintedNumber(text) || text == "NA";
}

bool AllNumbers(const std::vector<std::string>& words)
{
    return !words.empty() && std::all_of(words.begin(), words.end(),
                                         [](const std::string& w) { return IsNumber(w); });
}

bool NoNumbers(const std::vector<std::string>& words)
{
    return !words.empty() && std::none_of(words.begin(), words.end(),
                                          [](const std::string& w) { return IsNumber(w); });
}

// The cells of a pipe table's line, without the empty cells outside its outer pipes.
std::vector<std::string> PipeCells(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = line.find('|', start);
        cells.emplace_back(Trimmed(line.substr(start, bar - start)));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    if (!cells.empty() && cells.front().empty()) {
        cells.erase(cells.begin());
    }
    if (!cells.empty() && cells.back().empty()) {
        cells.pop_back();
    }
    return cells;
}

// Where the data's lines are read from: the lines that are no rows are noted as they pass.
class PrintLines {
public:
    PrintLines(const std::vector<Line>& lines, std::vector<ReadNote>& notes)
        : m_lines(lines), m_notes(notes)
    {
    }

    bool AtEnd() const { return m_next == m_lines.size(); }
    const Line& Peek() const { return m_lines[m_next]; }
    const Line& Take() { return m_lines[m_next++]; }
    std::size_t Position() const { return m_next; }
    void Rewind(std::size_t position) { m_next = position; }

    // Skips the lines that are plainly no rows, each with a note unless only looking ahead;
    // true at a line that may be one.
    bool SkipNonRows(bool lookingAhead = false)
    {
        while (!AtEnd()) {
            const std::optional<NonRow> kind = NotARow(Peek().text, m_inWarnings);
            if (!kind) {
                m_inWarnings = false;
                return true;
            }
            m_inWarnings = *kind == NonRow::Warning;
            if (lookingAhead) {
                Take();
            } else {
                Skip(NonRowWords(*kind));
            }
        }
        return false;
    }

    void Skip(std::string_view what)
    {
        const Line& line = Take();
        if (NotARow(line.text, false) == NonRow::Rule) {
            return; // a table's own rule says nothing
        }
        m_notes.push_back({line.number, NoteKind::NotARow,
                           "not a row of the table (" + std::string(what) + "), skipped.", false,
                           true});
    }

private:
    const std::vector<Line>& m_lines;
    std::vector<ReadNote>& m_notes;
    std::size_t m_next = 0;
    bool m_inWarnings = false;
};

// The column from `from` on whose header covers most of `word`; the nearest where none
// covers it.
std::size_t ColumnOf(const Word& word, const std::vector<Word>& header, std::size_t from)
{
    std::size_t best = from;
    std::size_t bestOverlap = 0;
    std::size_t bestDistance = static_cast<std::size_t>(-1);
    for (std::size_t c = from; c < header.size(); ++c) {
        const std::size_t start = std::max(word.start, header[c].start);
        const std::size_t end = std::min(word.end, header[c].end);
        const std::size_t overlap = end > start ? end - start : 0;
        const std::size_t distance =
            word.end <= header[c].start ? header[c].start - word.end : word.start - header[c].end;
        if (overlap > bestOverlap ||
            (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
            best = c;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

// A line of an aligned print into its row name (the words left of the header's first) and
// the cells under each header word. Words go left to right into the columns in order; a
// cell whose word reaches its header's right edge is full, as a right-aligned number is, so
// that "-217.4282 1 vs 2" is a log-likelihood and a test, not one cell.
std::pair<std::string, std::vector<std::string>> AlignedCells(std::string_view line,
                                                              const std::vector<Word>& header)
{
    std::string name;
    std::vector<std::string> cells(header.size());
    std::vector<bool> full(header.size(), false);
    std::size_t from = 0;
    bool inCells = false;
    for (const Word& word : PlacedWords(line)) {
        if (!inCells && word.end <= header.front().start) {
            name += name.empty() ? word.text : " " + word.text;
            continue;
        }
        inCells = true;
        std::size_t column = ColumnOf(word, header, from);
        while (full[column] && column + 1 < header.size()) {
            ++column;
        }
        std::string& cell = cells[column];
        cell += cell.empty() ? word.text : " " + word.text;
        full[column] = full[column] || word.end >= header[column].end;
        from = column;
    }
    return {std::move(name), std::move(cells)};
}

// Whether the line after a header of words `header` (a line among the rows) starts a block
// that continues the table to the right: its first row has the first row's name.
bool ContinuesRows(PrintLines& lines, const std::vector<Word>& header, const std::string& firstName)
{
    const std::size_t at = lines.Position();
    lines.Take();
    const bool continues =
        lines.SkipNonRows(true) && AlignedCells(lines.Peek().text, header).first == firstName;
    lines.Rewind(at);
    return continues;
}

// An aligned print from its header on; a header line among the rows whose rows repeat the
// first rows' names continues the table to the right, as R wraps a wide data frame.
CellTable ReadAligned(PrintLines& lines)
{
    CellTable table;
    table.shape = "an aligned print, its values read under their headers";
    table.headerLine = lines.Peek().number;
    std::vector<Word> header = PlacedWords(lines.Take().text);
    for (const Word& word : header) {
        table.headers.push_back(word.text);
    }
    std::size_t blockRow = 0; // the row a continued block has reached
    bool continued = false;
    while (lines.SkipNonRows()) {
        const Line& line = lines.Peek();
        if (NoNumbers(Words(line.text)) && !table.rows.empty() &&
            PlacedWords(line.text).front().start > 0) {
            const std::vector<Word> next = PlacedWords(line.text);
            if (!ContinuesRows(lines, next, table.rows.front().cells.front())) {
                break;
            }
            lines.Take();
            header = next;
            for (const Word& word : header) {
                table.headers.push_back(word.text);
            }
            blockRow = 0;
            continued = true;
            continue;
        }
        auto [name, cells] = AlignedCells(line.text, header);
        if (continued) {
            if (blockRow >= table.rows.size() || table.rows[blockRow].cells.front() != name) {
                break;
            }
            std::vector<std::string>& row = table.rows[blockRow++].cells;
            row.insert(row.end(), cells.begin(), cells.end());
            lines.Take();
            continue;
        }
        table.rowNames = table.rowNames || !name.empty();
        cells.insert(cells.begin(), std::move(name));
        table.rows.push_back({line.number, std::move(cells)});
        lines.Take();
    }
    table.headers.insert(table.headers.begin(), std::string());
    if (!table.rowNames) {
        table.headers.erase(table.headers.begin());
        for (CellTable::Row& row : table.rows) {
            row.cells.erase(row.cells.begin());
        }
    }
    return table;
}

CellTable ReadPipes(PrintLines& lines)
{
    CellTable table;
    table.shape = "a pipe table";
    table.headerLine = lines.Peek().number;
    table.headers = PipeCells(lines.Take().text);
    while (lines.SkipNonRows()) {
        const Line& line = lines.Peek();
        if (line.text.find('|') == std::string::npos) {
            break;
        }
        std::vector<std::string> cells = PipeCells(line.text);
        cells.resize(table.headers.size());
        table.rows.push_back({line.number, std::move(cells)});
        lines.Take();
    }
    return table;
}

// The measure rows under a header of `models` models: each named by the words before its
// first number ("bic", "BIC diff"), or by none in a named vector's print. Their labels and
// values, measure by measure.
std::vector<std::pair<std::string, std::vector<std::string>>> MeasureRows(PrintLines& lines,
                                                                          std::size_t models)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    while (lines.SkipNonRows()) {
        std::vector<std::string> words = Words(lines.Peek().text);
        if (words.size() < models) {
            break;
        }
        const std::size_t labelWords = words.size() - models;
        const std::vector<std::string> values(words.begin() + labelWords, words.end());
        if (!AllNumbers(values) || (labelWords > 0 && IsNumber(words[labelWords - 1]))) {
            break;
        }
        std::string label;
        for (std::size_t i = 0; i < labelWords; ++i) {
            label += (i == 0 ? "" : " ") + words[i];
        }
        rows.emplace_back(std::move(label), values);
        lines.Take();
    }
    return rows;
}

// A table with its models as columns, or a named vector: a header of the models' names, then
// a row per measure. Each model becomes a row of the cell table, each measure a column. A
// print too wide for the console goes on below with the next models and the same measures.
CellTable ReadTransposed(PrintLines& lines)
{
    CellTable table;
    table.shape = "a table with its models as columns";
    table.headerLine = lines.Peek().number;
    table.transposed = true;
    table.rowNames = true;
    table.headers.emplace_back();
    bool first = true;
    while (lines.SkipNonRows()) {
        const std::size_t at = lines.Position();
        const Line& head = lines.Take();
        const std::vector<std::string> names = Words(head.text);
        const auto measures =
            NoNumbers(names) ? MeasureRows(lines, names.size()) : decltype(MeasureRows(lines, 0))();
        bool same = !measures.empty() && (first || measures.size() + 1 == table.headers.size());
        for (std::size_t m = 0; same && !first && m < measures.size(); ++m) {
            same = measures[m].first == table.headers[m + 1];
        }
        if (!same) {
            lines.Rewind(at);
            break;
        }
        for (const auto& measure : measures) {
            if (first) {
                table.headers.push_back(measure.first);
            }
        }
        for (std::size_t k = 0; k < names.size(); ++k) {
            CellTable::Row row{head.number, {names[k]}};
            for (const auto& measure : measures) {
                row.cells.push_back(measure.second[k]);
            }
            table.rows.push_back(std::move(row));
        }
        first = false;
    }
    return table;
}

// The words before the first number of `words`, and whether numbers follow them all.
bool IsMeasureRow(const std::vector<std::string>& words, std::size_t columns)
{
    const auto firstNumber =
        std::find_if(words.begin(), words.end(), [](const std::string& w) { return IsNumber(w); });
    return firstNumber != words.begin() &&
           static_cast<std::size_t>(words.end() - firstNumber) == columns &&
           AllNumbers({firstNumber, words.end()});
}

enum class Shape { None, Aligned, Pipes, Transposed };

// What the table that starts at the next line is, looking at it and the line after it.
Shape ShapeAt(PrintLines& lines)
{
    const std::size_t at = lines.Position();
    const Line& line = lines.Take();
    const std::vector<std::string> words = Words(line.text);
    std::vector<std::string> next;
    if (lines.SkipNonRows(true)) {
        next = Words(lines.Peek().text);
    }
    lines.Rewind(at);
    // Code is no header, whatever words it holds ("k = 1:3").
    if (line.text.find('~') != std::string::npos || line.text.find(" = ") != std::string::npos) {
        return Shape::None;
    }
    if (line.text.find('|') != std::string::npos && NamesAKnownColumn(PipeCells(line.text))) {
        return Shape::Pipes;
    }
    if (NamesAKnownColumn(words)) {
        return Shape::Aligned;
    }
    // A vector or a table of models as columns has two models at least.
    if (words.size() < 2 || !NoNumbers(words) || next.empty()) {
        return Shape::None;
    }
    if (IsMeasureRow(next, words.size()) || (AllNumbers(next) && next.size() == words.size())) {
        return Shape::Transposed;
    }
    const auto mclust = std::count_if(words.begin(), words.end(), [](const std::string& w) {
        return IsMclustModelName(w) && w != "X";
    });
    return mclust >= 2 ? Shape::Aligned : Shape::None;
}

} // namespace

bool IsPrintedNumber(std::string_view cell)
{
    if (cell.ends_with('.') && cell.size() > 1) {
        cell.remove_suffix(1);
    }
    return DecimalValueEitherMark(cell).has_value();
}

bool LooksPrinted(const std::vector<Line>& sample)
{
    std::vector<ReadNote> unused;
    PrintLines lines(sample, unused);
    while (lines.SkipNonRows(true)) {
        if (ShapeAt(lines) != Shape::None) {
            return true;
        }
        lines.Take();
    }
    return false;
}

std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    for (Word& word : PlacedWords(line)) {
        words.push_back(std::move(word.text));
    }
    return words;
}

bool NamesAKnownColumn(const std::vector<std::string>& words)
{
    return std::any_of(words.begin(), words.end(), [](const std::string& word) {
        return MeaningOf(word).role != ColumnRole::Other;
    });
}

std::optional<CellTable> ReadPrint(const std::vector<Line>& all, std::vector<ReadNote>& notes,
                                   std::vector<ReadProblem>& problems)
{
    std::vector<ReadNote> found;
    PrintLines lines(all, found);
    Shape shape = Shape::None;
    while (lines.SkipNonRows()) {
        shape = ShapeAt(lines);
        if (shape != Shape::None) {
            break;
        }
        lines.Skip("a line before the table's header");
    }
    if (shape == Shape::None) {
        return std::nullopt;
    }
    CellTable table = shape == Shape::Pipes     ? ReadPipes(lines)
                      : shape == Shape::Aligned ? ReadAligned(lines)
                                                : ReadTransposed(lines);
    while (lines.SkipNonRows()) {
        lines.Skip("a line after the table");
    }
    // A tibble's footer may name columns that its width left out.
    for (const Line& line : all) {
        const std::size_t more = line.text.find("more variable");
        if (line.text.starts_with("#") && more != std::string::npos &&
            (line.text.find(" BIC ", more) != std::string::npos ||
             line.text.find(" BIC <", more) != std::string::npos)) {
            const bool shown =
                std::find(table.headers.begin(), table.headers.end(), "BIC") != table.headers.end();
            if (!shown) {
                problems.push_back(
                    {line.number, "the print leaves out the BIC column for want of width (\"" +
                                      std::string(FirstCodePoints(line.text, 60)) +
                                      "\"): print it whole, with print(x, width = Inf) or "
                                      "as.data.frame(x), or save it with write.csv."});
            }
        }
    }
    notes.insert(notes.end(), found.begin(), found.end());
    return table;
}

} // namespace selvane

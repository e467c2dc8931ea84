/*
 * Reads the table Stata prints for estat ic or estimates stats into a ModelTable, and tells such a
 * table from other text. Read hands each line to ReadLine. Outside a block, a header opens a new
 * Block and other text is skipped. Inside one, ReadInBlock collects rows until a rule closes it.
 * After the last line, Finish joins the blocks model by model, requires a BIC column, settles the
 * decimal mark, and has AddModels turn each row into a model and its columns. Problems go through
 * m_lines into m_table, and the read loop stops once m_table holds any.
 */
#include "analysis/reading/StataTable.h"

#include "analysis/reading/OutputLines.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/TextLines.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvane {

namespace {

// Missing cells become NaN, so later steps test them with std::isnan; a cell of "." gives this
// value rather than no value at all.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
// Lines around the table noted one by one before the rest go unnoted.
constexpr std::size_t kMostSkippedNotes = 20;

// The columns of a header "Model | N ll(null) ll(model) df AIC BIC"; nothing for any other
// line.
std::optional<std::vector<std::string>> HeaderColumns(std::string_view line)
{
    const std::string_view text = Trimmed(line, kOutputBlanks);
    const std::size_t bar = text.find('|');
    // The text before the first "|" must be exactly "Model" once trimmed, so a row such as "m1 |
    // 100 ..." yields nothing here.
    if (bar == std::string_view::npos || Trimmed(text.substr(0, bar), kOutputBlanks) != "Model") {
        return std::nullopt;
    }
    std::vector<std::string> columns;
    for (const std::string_view word : BlankSeparated(text.substr(bar + 1))) {
        columns.emplace_back(word);
    }
    if (columns.empty()) {
        return std::nullopt;
    }
    return columns;
}

// A rule of dashes, with a "+" where a rule crosses the column of names.
bool IsRule(std::string_view line, bool* crossed = nullptr)
{
    const std::string_view text = Trimmed(line, kOutputBlanks);
    // At least three characters, only dashes and plus signs, starting with a dash: "---+---" is a
    // crossed rule, while "+---" and "--" are no rule at all.
    const bool rule = text.size() >= 3 && text.find_first_not_of("-+") == std::string_view::npos &&
                      text.front() == '-';
    if (crossed != nullptr) {
        *crossed = rule && text.find('+') != std::string_view::npos;
    }
    return rule;
}

// One line of a block: the model name left of the bar, the line it came from for problems and
// notes, and its cells as written, split at blanks.
struct Row {
    std::string name;
    std::size_t line = 0;
    std::vector<std::string> cells;
};

// One block of the table: a header, its rows, and the rule that closes it.
struct Block {
    std::size_t headerLine = 0;
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

// Which character is the decimal mark; CellValue reads the other one as the thousands separator.
enum class Mark { Point, Comma };

bool IsMissing(std::string_view cell)
{
    // Stata's missing values: "." and the extended ".a" to ".z".
    return cell == "." || (cell.size() == 2 && cell[0] == '.' && cell[1] >= 'a' && cell[1] <= 'z');
}

// Whether `digits` is a whole number with its thousands grouped by `group`: "1,234,567".
bool WellGrouped(std::string_view digits, char group)
{
    // Counts digits since the last separator: the first group may hold 1 to 3 digits, each later
    // one exactly 3. For "12,345" with ',' the groups are 2 then 3, so it holds; "12,34" ends on a
    // group of 2 and fails; "1234" has no separator and holds, as does an empty string.
    std::size_t groupLength = 0;
    bool first = true;
    for (const char c : digits) {
        if (c == group) {
            if (groupLength == 0 || groupLength > 3 || (!first && groupLength != 3)) {
                return false;
            }
            first = false;
            groupLength = 0;
        } else {
            ++groupLength;
        }
    }
    return first || groupLength == 3;
}

// The value of a cell written with `mark` as the decimal mark and the other as the thousands
// separator; NaN where it is missing, nothing where it is no number.
std::optional<double> CellValue(std::string_view cell, Mark mark)
{
    if (IsMissing(cell)) {
        return kMissing;
    }
    const char decimal = mark == Mark::Point ? '.' : ',';
    const char group = mark == Mark::Point ? ',' : '.';
    const std::size_t point = cell.find(decimal);
    std::string_view whole = cell.substr(0, point);
    if (whole.starts_with('-') || whole.starts_with('+')) {
        whole.remove_prefix(1);
    }
    // Rejects a second decimal mark, a separator after the mark, or a badly grouped whole part.
    // With Mark::Comma, "1.234,5" has whole part "1.234", which groups well; with Mark::Point the
    // same cell has ',' after its '.', so it is no number.
    if (cell.find(decimal, point == std::string_view::npos ? cell.size() : point + 1) !=
            std::string_view::npos ||
        (point != std::string_view::npos &&
         cell.substr(point).find(group) != std::string_view::npos) ||
        !WellGrouped(whole, group)) {
        return std::nullopt;
    }
    // Drops every separator and turns the mark into a point, so DecimalValue always sees point
    // notation: "1.234,5" under Mark::Comma becomes "1234.5", and a leading sign is kept.
    std::string plain;
    for (const char c : cell) {
        if (c != group) {
            plain += c == decimal ? '.' : c;
        }
    }
    return DecimalValue(plain);
}

// Position of the first column matching `name` by SameLetters, or columns.size() where none does;
// callers compare with that size to tell that a column is absent.
std::size_t ColumnIndex(const std::vector<std::string>& columns, std::string_view name)
{
    const auto found = std::find_if(columns.begin(), columns.end(), [&](const std::string& column) {
        return SameLetters(column, name);
    });
    return static_cast<std::size_t>(found - columns.begin());
}

// The column of n: "N", or "Obs" before Stata 15.
bool IsSampleSize(const std::string& column)
{
    return column == "N" || column == "Obs";
}

// The table as one block: the later blocks' columns joined to the first's, model by model.
struct Joined {
    std::vector<std::string> columns;
    std::vector<std::size_t> columnLines; // the header line each column stands in
    std::vector<Row> rows;
};

// Reads one table from one source; Read moves m_table out, so each reader serves a single Read.
class StataReader {
public:
    StataReader(StreamLineSource& source, std::string_view fileName)
        : m_lines(source, fileName, "a Stata table", m_table)
    {
    }

    ModelTable Read()
    {
        std::string line;
        // The loop ends after the line that raised the first problem, so nothing past it is read.
        while (m_lines.Next(line) && m_table.problems.empty()) {
            ReadLine(line);
        }
        if (!m_table.problems.empty()) {
            return std::move(m_table);
        }
        // Still open at the end means a block had its header but no closing rule after its rows.
        if (m_open) {
            m_lines.Problem(
                m_lines.Number(),
                "the table ends here without the rule of dashes that closes it: it was cut "
                "short, and models may be missing. Copy the whole table.");
        } else if (m_blocks.empty()) {
            m_lines.Problem(
                0, "the data holds no table of Stata's estat ic or estimates stats (a header "
                   "\"Model | ... BIC\" over a rule of dashes).");
        } else {
            Finish();
        }
        return std::move(m_table);
    }

private:
    void ReadLine(std::string_view line)
    {
        const std::size_t number = m_lines.Number();
        if (m_open) {
            ReadInBlock(line, number);
            return;
        }
        // A header opens a block only outside one; blank lines and rules here pass silently, and
        // any other text is skipped with a note.
        if (auto columns = HeaderColumns(line)) {
            m_blocks.push_back({number, std::move(*columns), {}});
            m_open = true;
        } else if (!Trimmed(line, kOutputBlanks).empty() && !IsRule(line)) {
            Skipped(number, "a line around the table, skipped: \"" +
                                std::string(Trimmed(line, kOutputBlanks)) + "\".");
        }
    }

    void Skipped(std::size_t number, std::string text)
    {
        // m_skipped counts every skipped line, but only the first kMostSkippedNotes of them get a
        // note.
        if (m_skipped++ < kMostSkippedNotes) {
            m_lines.Note(number, NoteKind::NotARow, std::move(text), false, true);
        }
    }

    void ReadInBlock(std::string_view line, std::size_t number)
    {
        Block& block = m_blocks.back();
        bool crossed = false;
        const std::string_view text = Trimmed(line, kOutputBlanks);
        if (IsRule(line, &crossed)) {
            // A rule keeps the block open when it has a "+" or when no row has come yet; only an
            // uncrossed rule after at least one row closes it, which lets a later header open the
            // next block.
            m_open = crossed || block.rows.empty();
            return;
        }
        if (text.empty() || text == "--more--") {
            // Stata's pager stops a long table with "--more--" in a log.
            return;
        }
        const std::size_t bar = text.find('|');
        // Inside an open block, every line with text must be a row; a line without a bar means the
        // table was broken up.
        if (bar == std::string_view::npos) {
            m_lines.Problem(number, "a line inside the table that is no row of it (\"" +
                                        std::string(text) + "\"): the table is not whole.");
            return;
        }
        Row row{std::string(Trimmed(text.substr(0, bar), kOutputBlanks)), number, {}};
        for (const std::string_view cell : BlankSeparated(text.substr(bar + 1))) {
            row.cells.emplace_back(cell);
        }
        // A row must have one value per column: under 6 columns, a line with 5 blank-separated
        // values is a problem rather than a row with a gap.
        if (row.cells.size() != block.columns.size()) {
            m_lines.Problem(number, "the row has " + std::to_string(row.cells.size()) +
                                        " values under " + std::to_string(block.columns.size()) +
                                        " columns.");
            return;
        }
        block.rows.push_back(std::move(row));
    }

    std::optional<Joined> Join();
    bool JoinBlock(Joined& joined, const Block& block);
    std::optional<Mark> ChooseMark(const Joined& joined);
    void Finish();
    bool AddModels(const Joined& joined, Mark mark);
    void AddName(const Row& row, std::size_t index);

    // m_table is declared before m_lines, so it is already built when the constructor hands it to
    // m_lines; swapping these two declarations would pass an unbuilt table.
    ModelTable m_table;
    OutputLines m_lines;
    std::vector<Block> m_blocks;
    // True from a header until the rule that closes its block; while it holds, ReadLine sends
    // every line to ReadInBlock.
    bool m_open = false;
    std::size_t m_skipped = 0;
};

std::optional<Joined> StataReader::Join()
{
    Joined joined;
    // Starts from the first block's rows for their names and lines, with cells emptied, so
    // JoinBlock rebuilds every cell, the first block's included, in joined column order.
    joined.rows = m_blocks.front().rows;
    for (Row& row : joined.rows) {
        row.cells.clear();
    }
    for (const Block& block : m_blocks) {
        if (!JoinBlock(joined, block)) {
            return std::nullopt;
        }
    }
    return joined;
}

// Adds the columns of `block`, whose models must be the table's, in the same order; a column
// that an earlier block has must hold the same values.
bool StataReader::JoinBlock(Joined& joined, const Block& block)
{
    // Models must match by name, in number and in order; a block holding the same models in
    // another order is refused.
    const bool sameModels = block.rows.size() == joined.rows.size() &&
                            std::equal(block.rows.begin(), block.rows.end(), joined.rows.begin(),
                                       [](const Row& a, const Row& b) { return a.name == b.name; });
    if (!sameModels) {
        m_lines.Problem(block.headerLine,
                        "the models of this table are not those of the table at line " +
                            std::to_string(m_blocks.front().headerLine) +
                            ": give one table of models per file.");
        return false;
    }
    for (std::size_t c = 0; c < block.columns.size(); ++c) {
        // known equals joined.columns.size() for a new column, whose cells are appended row by
        // row; for a column seen before, cells must be equal as text, so "1,234" and "1234" would
        // differ.
        const std::size_t known = ColumnIndex(joined.columns, block.columns[c]);
        for (std::size_t r = 0; r < block.rows.size(); ++r) {
            const std::string& cell = block.rows[r].cells[c];
            if (known == joined.columns.size()) {
                joined.rows[r].cells.push_back(cell);
            } else if (joined.rows[r].cells[known] != cell) {
                m_lines.Problem(block.rows[r].line, "the " + block.columns[c] + " " + cell +
                                                        " is not the " + block.columns[c] + " " +
                                                        joined.rows[r].cells[known] + " of line " +
                                                        std::to_string(joined.rows[r].line) + ".");
                return false;
            }
        }
        // The name is added only after the loop over rows, so known keeps meaning "new column" for
        // every row of this column.
        if (known == joined.columns.size()) {
            joined.columns.push_back(block.columns[c]);
            joined.columnLines.push_back(block.headerLine);
        }
    }
    return true;
}

// The decimal mark of the table's numbers other than N: a point, or a comma where Stata was
// told `set dp comma`; nothing where they do not settle it.
std::optional<Mark> StataReader::ChooseMark(const Joined& joined)
{
    // Sample-size columns are left out: an N such as "1,234" reads under both marks and holds a
    // comma, so counting it would make any table with n of a thousand or more undecidable.
    bool allPoint = true;
    bool allComma = true;
    bool anyComma = false;
    for (std::size_t c = 0; c < joined.columns.size(); ++c) {
        if (IsSampleSize(joined.columns[c])) {
            continue;
        }
        for (const Row& row : joined.rows) {
            allPoint = allPoint && CellValue(row.cells[c], Mark::Point).has_value();
            allComma = allComma && CellValue(row.cells[c], Mark::Comma).has_value();
            anyComma = anyComma || row.cells[c].find(',') != std::string::npos;
        }
    }
    // Point wins where every cell reads with a point and either some cell fails with a comma or
    // none holds a comma: "123.4" fails with a comma (its "4" is a group of 1), and integers such
    // as "12" read both ways but hold no comma.
    if (allPoint && (!allComma || !anyComma)) {
        return Mark::Point;
    }
    if (allComma && !allPoint) {
        m_lines.Note(m_blocks.front().headerLine, NoteKind::DecimalComma,
                     "the numbers have decimal commas, as Stata writes them after set dp comma.",
                     false, false);
        return Mark::Comma;
    }
    // Here every cell reads both ways and some hold a comma, as "1,234" does: 1234 with a point,
    // 1.234 with a comma.
    if (allPoint) {
        m_lines.Problem(
            m_blocks.front().headerLine,
            "the numbers could have decimal points or decimal commas (set dp comma): type "
            "set dp period in Stata and show the table again.");
        return std::nullopt;
    }
    // Neither mark reads every cell: a cell that fits neither mark is named; otherwise the cells
    // split between the two marks.
    for (std::size_t c = 0; c < joined.columns.size(); ++c) {
        for (const Row& row : joined.rows) {
            if (!IsSampleSize(joined.columns[c]) && !CellValue(row.cells[c], Mark::Point) &&
                !CellValue(row.cells[c], Mark::Comma)) {
                m_lines.Problem(row.line, "the " + joined.columns[c] + " \"" + row.cells[c] +
                                              "\" is not a number.");
                return std::nullopt;
            }
        }
    }
    m_lines.Problem(
        m_blocks.front().headerLine,
        "the numbers mix decimal points and decimal commas: show the table again in Stata.");
    return std::nullopt;
}

void StataReader::Finish()
{
    const std::optional<Joined> joined = Join();
    if (!joined) {
        return;
    }
    // BIC is the one required column; df, N and ll(model) may be absent, and AddModels then fills
    // NaN for them.
    const std::size_t bic = ColumnIndex(joined->columns, "BIC");
    if (bic == joined->columns.size()) {
        m_lines.Problem(m_blocks.front().headerLine, "the table has no BIC column.");
        return;
    }
    const std::optional<Mark> mark = ChooseMark(*joined);
    if (!mark || !AddModels(*joined, *mark)) {
        // None of the models read before the row that stopped them.
        m_table.models.clear();
        m_table.parameters.clear();
        m_table.sampleSizes.clear();
        m_table.logLikelihoods.clear();
        return;
    }
    m_table.source = "a Stata table";
    m_lines.Note(
        m_blocks.front().headerLine, NoteKind::Source,
        "the data is Stata's table of information criteria (estat ic or estimates stats): the "
        "BIC is its BIC column, n its N, the number of parameters its df and log L its "
        "ll(model).",
        false, true);
}

bool StataReader::AddModels(const Joined& joined, Mark mark)
{
    const std::size_t bic = ColumnIndex(joined.columns, "BIC");
    // The sample-size column is whichever of "N" or "Obs" comes first; with neither, n equals
    // none.
    const std::size_t n = static_cast<std::size_t>(
        std::find_if(joined.columns.begin(), joined.columns.end(), IsSampleSize) -
        joined.columns.begin());
    const std::size_t df = ColumnIndex(joined.columns, "df");
    const std::size_t ll = ColumnIndex(joined.columns, "ll(model)");
    const std::size_t none = joined.columns.size();
    for (std::size_t r = 0; r < joined.rows.size(); ++r) {
        const Row& row = joined.rows[r];
        // value gives NaN for an absent column, for a cell that does not read under `mark`, and
        // for Stata's missing values.
        const auto value = [&](std::size_t c) {
            return c == none ? kMissing : CellValue(row.cells[c], mark).value_or(kMissing);
        };
        const double size = value(n);
        // With an N column, each cell must read and be either missing or a whole number of at
        // least 1: "0" and "12.5" stop the reading, while "." passes as NaN.
        if (n != none && (!CellValue(row.cells[n], mark) ||
                          (!std::isnan(size) && (size < 1 || size != std::floor(size))))) {
            m_lines.Problem(row.line, joined.columns[n] + " " + row.cells[n] +
                                          " is not a number of observations.");
            return false;
        }
        // A missing BIC stops the reading, since every model needs one; the other columns may hold
        // NaN.
        if (std::isnan(value(bic))) {
            m_lines.Problem(row.line, "the model has no BIC (\"" + row.cells[bic] + "\").");
            return false;
        }
        // AddName pushes the model with a BIC of 0, replaced on the next line, so models and the
        // three columns gain one entry each per row and stay aligned.
        AddName(row, r);
        m_table.models.back().bic = value(bic);
        m_table.sampleSizes.push_back(size);
        m_table.parameters.push_back(value(df));
        m_table.logLikelihoods.push_back(value(ll));
    }
    // A column holds values only where the table gives one for some model.
    for (std::vector<double>* column :
         {&m_table.sampleSizes, &m_table.parameters, &m_table.logLikelihoods}) {
        // A column with at least one value keeps its NaNs, so its entries still line up with the
        // models; only an all-NaN column is emptied.
        if (std::all_of(column->begin(), column->end(), [](double v) { return std::isnan(v); })) {
            column->clear();
        }
    }
    return true;
}

void StataReader::AddName(const Row& row, std::size_t index)
{
    // The name is copied as written; "." becomes "Model K", with K the row's position from 1, so
    // the third row gives "Model 3".
    std::string name = row.name;
    if (name == ".") {
        // Stata's current estimates, not stored under a name.
        name = "Model " + std::to_string(index + 1);
        m_lines.Note(row.line, NoteKind::GeneratedNames,
                     "the model has no name (\".\", estimates not stored), so it is named \"" +
                         name + "\".",
                     false, false);
    } else if (name.find('~') != std::string::npos) {
        m_lines.Note(row.line, NoteKind::GeneratedNames,
                     "Stata shortened the name \"" + name +
                         "\" to fit its column: name the models "
                         "with at most 12 characters to see them whole.",
                     false, false);
    }
    m_table.models.push_back({std::move(name), 0.0, row.line});
}

} // namespace

// Needs some line that is a header and some line that is a crossed rule, anywhere in the head and
// in either order; a header alone is not enough.
bool LooksLikeStataTable(std::string_view head)
{
    bool header = false;
    bool crossedRule = false;
    for (const std::string_view line : HeadLines(head)) {
        bool crossed = false;
        header = header || HeaderColumns(line).has_value();
        crossedRule = crossedRule || (IsRule(line, &crossed) && crossed);
    }
    return header && crossedRule;
}

ModelTable ReadStataTable(StreamLineSource& lines, std::string_view fileName)
{
    // A fresh reader for each call, since Read moves its table out.
    return StataReader(lines, fileName).Read();
}

} // namespace selvane

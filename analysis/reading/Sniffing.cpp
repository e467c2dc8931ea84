#include "analysis/reading/CarefulReader.h"
#include "analysis/reading/ColumnRoles.h"
#include "analysis/reading/NonRows.h"
#include "analysis/text/Utf8.h"

#include <array>

namespace selvane::careful {

namespace {

// The first line of the sample that may be a row: lines before it are headings, prompts and
// the like.
std::size_t FirstRowLike(const std::vector<Line>& sample)
{
    std::size_t first = 0;
    bool warnings = false;
    while (first < sample.size()) {
        const std::optional<NonRow> kind = NotARow(sample[first].text, warnings);
        if (!kind) {
            break;
        }
        warnings = *kind == NonRow::Warning;
        ++first;
    }
    return first;
}

} // namespace

// A print of R's console, knitr or tibble, read whole: such prints are short.
ModelTable CarefulReader::ReadPrinted(std::vector<Line> lines)
{
    Line line;
    while (NextLine(line)) {
        if (IsBlankLine(line.text)) {
            m_blanks.Blank(line.number);
        } else {
            m_blanks.Text();
            lines.push_back(line);
        }
        if (lines.size() > m_options.modelLimit + kSampleLines) {
            break;
        }
    }
    if (Stopped()) {
        return Finish();
    }
    std::optional<CellTable> table = ReadPrint(lines, m_table.notes, m_table.problems);
    if (!table || !m_table.problems.empty()) {
        return Finish();
    }
    m_table.separator = Separator::Blanks;
    m_layout.aligned = true;
    const std::size_t headerLine = table->headerLine;
    m_layout.headerLine = headerLine;
    RoutineNote(headerLine, NoteKind::Source, "read as " + table->shape + ".");
    RoutineNote(headerLine, NoteKind::Header, "a header, skipped.");
    if (!Ungrid(*table, headerLine)) {
        return Finish();
    }
    if (table->transposed && table->headers.size() == 2 && table->headers[1].empty()) {
        // A named vector's print says nothing of what its values are.
        table->headers[1] = m_options.bicColumn.value_or("BIC");
        Note(headerLine, NoteKind::Columns,
             "a named vector: its values are read as the models' BICs, which no header says.",
             true);
    }
    if (!Plan(table->headers, table->rows, headerLine)) {
        return Finish();
    }
    for (const CellTable::Row& row : table->rows) {
        AddModel(row.cells, row.line);
        if (Stopped()) {
            break;
        }
    }
    return Finish();
}

// mclust's grid of BICs, a column per model and a row per number of components: each
// cell a model, named as mclust names it ("VVV,2"), in the order of the lines.
bool CarefulReader::Ungrid(CellTable& table, std::size_t line)
{
    const auto mclust =
        std::count_if(table.headers.begin(), table.headers.end(), [](const std::string& header) {
            return IsMclustModelName(header) && header != "X";
        });
    if (mclust < 2 || !table.rowNames || table.transposed) {
        return true;
    }
    if (m_options.convention == BicConvention::Unstated) {
        Problem(line, MclustProblem());
        return false;
    }
    CellTable cells;
    cells.headers = {"", "BIC"};
    cells.rowNames = true;
    for (const CellTable::Row& row : table.rows) {
        for (std::size_t c = 1; c < row.cells.size() && c < table.headers.size(); ++c) {
            if (!row.cells[c].empty() && row.cells[c] != "NA") {
                cells.rows.push_back(
                    {row.line, {table.headers[c] + "," + row.cells[0], row.cells[c]}});
            }
        }
    }
    table = std::move(cells);
    return true;
}

std::string CarefulReader::MclustProblem()
{
    return "the models are named as mclust names them (EII, VVV, ...), and mclust writes "
           "its BIC as 2 log L - k ln n, higher is better: give --bic-convention "
           "higher-is-better to read these as Selvane's BIC, or lower-is-better if they "
           "were written as -2 log L + k ln n.";
}

bool CarefulReader::Plan(const std::vector<std::string>& headers,
                         const std::vector<CellTable::Row>& rows, std::size_t line)
{
    std::vector<std::vector<std::string>> sample;
    for (std::size_t i = 0; i < rows.size() && i < kSampleLines; ++i) {
        sample.push_back(rows[i].cells);
    }
    auto plan = PlanColumns(headers, sample, line, m_options, m_table.notes);
    if (auto* problem = std::get_if<ReadProblem>(&plan)) {
        m_table.problems.push_back(std::move(*problem));
        return false;
    }
    m_layout.plan = std::get<ColumnPlan>(plan);
    // Selvane's own records hold BICs as -2 log L + k ln n, whatever their models' names.
    const auto has = [&](std::string_view header) {
        return std::find(headers.begin(), headers.end(), header) != headers.end();
    };
    m_ownRecords = has("delta_bic") && has("log10_bayes_factor");
    return true;
}

// A header that names a known column (or the one an option names) under a tab,
// semicolon or comma, over lines that split as it does: a delimited table, read line by
// line. Lines before it that are no rows are skipped.
bool CarefulReader::DelimitedHeader(const std::vector<Line>& sample)
{
    const std::size_t first = FirstRowLike(sample);
    if (first >= sample.size()) {
        return false;
    }
    for (const Separator separator : {Separator::Tab, Separator::Semicolon, Separator::Comma}) {
        const FieldList header = SplitFields(sample[first].text, separator);
        if (header.fields.size() < 2 || !NamedByHeader(header.fields)) {
            continue;
        }
        if (first + 1 == sample.size()) {
            Problem(sample[first].number,
                    "a header that names the columns, but no models follow it.");
            m_stop = true;
            return true;
        }
        std::vector<CellTable::Row> rows;
        bool even = true;
        for (std::size_t i = first + 1; i < sample.size() && even; ++i) {
            FieldList fields = SplitFields(sample[i].text, separator);
            even = fields.fields.size() == header.fields.size() ||
                   fields.fields.size() == header.fields.size() + 1;
            rows.push_back({sample[i].number, std::move(fields.fields)});
        }
        if (even) {
            TakeDelimitedHeader(sample, first, separator, header.fields, rows);
            return true;
        }
    }
    return false;
}

void CarefulReader::TakeDelimitedHeader(const std::vector<Line>& sample, std::size_t first,
                                        Separator separator, std::vector<std::string> headers,
                                        const std::vector<CellTable::Row>& rows)
{
    for (std::size_t i = 0; i < first; ++i) {
        m_table.notes.push_back(
            {sample[i].number, NoteKind::NotARow, "not a row of the table, skipped.", false, true});
    }
    m_layout.separator = separator;
    m_table.separator = separator;
    m_layout.headerLine = sample[first].number;
    m_skipThrough = m_layout.headerLine;
    if (separator == Separator::Semicolon) {
        RoutineNote(m_layout.headerLine, NoteKind::FieldSeparator,
                    "fields are separated by semicolons.");
    }
    RoutineNote(m_layout.headerLine, NoteKind::Header, "a header, skipped.");
    // R's console and some writers leave the column of row names without a header.
    if (rows.front().cells.size() == headers.size() + 1) {
        headers.insert(headers.begin(), std::string());
    }
    // A header that cannot be planned stops the reading at once.
    m_stop = !Plan(headers, rows, m_layout.headerLine);
}

bool CarefulReader::NamedByHeader(const std::vector<std::string>& fields) const
{
    return NamesAKnownColumn(fields) ||
           (m_options.bicColumn &&
            std::find(fields.begin(), fields.end(), *m_options.bicColumn) != fields.end());
}

// A table without a header that names its columns: the name first and the BIC second,
// as the window's files are written, with a note that no header says so; or one column
// of BICs.
bool CarefulReader::InferLayout(const std::vector<Line>& sample)
{
    m_layout.separator = ChooseSeparator(sample);
    m_table.separator = m_layout.separator;
    std::vector<FieldList> split(sample.size());
    for (std::size_t i = 0; i < sample.size(); ++i) {
        SplitFields(sample[i].text, m_layout.separator, split[i]);
    }
    const bool columns = std::any_of(split.begin(), split.end(),
                                     [](const FieldList& line) { return line.fields.size() > 1; });
    if (columns &&
        (m_layout.separator == Separator::Semicolon || m_layout.separator == Separator::Blanks)) {
        RoutineNote(sample.front().number, NoteKind::FieldSeparator,
                    m_layout.separator == Separator::Blanks
                        ? "fields are separated by blanks, as R's console prints a table."
                        : "fields are separated by semicolons.");
    }
    const std::size_t widest =
        std::max_element(split.begin(), split.end(), [](const FieldList& a, const FieldList& b) {
            return a.fields.size() < b.fields.size();
        })->fields.size();
    if (widest < 2) {
        return InferOneColumn(sample, split);
    }
    // A first line whose BIC field is no number, over lines whose BIC fields are: a
    // header that names no column, so nothing says which holds the BIC.
    const auto bicIsNumber = [](const FieldList& line) {
        return line.fields.size() > 1 && NumberLike(line.fields[1]);
    };
    if (sample.size() > 1 && !bicIsNumber(split.front()) &&
        std::all_of(split.begin() + 1, split.end(), bicIsNumber)) {
        Problem(sample.front().number,
                "a header that names no column BIC (" + QuotedHead(sample.front().text) +
                    "): name the column of BIC values \"BIC\", or name it with "
                    "--bic-column.");
        return false;
    }
    m_layout.plan.name = 0;
    m_layout.plan.bic = 1;
    m_layout.plan.fieldsNeeded = 2;
    // Routine for the window's own files, but a guess that --strict refuses.
    m_table.notes.push_back({sample.front().number, NoteKind::Columns,
                             "no header: the first field of each line is read as the name "
                             "and the second as the BIC, as the window reads them.",
                             true, true});
    for (std::size_t i = 0; i < split.size(); ++i) {
        if (split[i].fields.size() > 2) {
            Note(sample[i].number, NoteKind::ExtraFields,
                 "the line has " + std::to_string(split[i].fields.size()) +
                     " fields: the first is read as the name and the second as the BIC; the "
                     "rest is ignored.");
            break;
        }
    }
    return true;
}

bool CarefulReader::InferOneColumn(const std::vector<Line>& sample,
                                   const std::vector<FieldList>& split)
{
    // A column of numbers: the BICs, without names.
    const auto isNumber = [](const FieldList& line) {
        return line.fields.size() == 1 && NumberLike(line.fields.front());
    };
    std::size_t first = 0;
    if (!isNumber(split.front()) && sample.size() > 1 &&
        std::all_of(split.begin() + 1, split.end(), isNumber)) {
        m_layout.headerLine = sample.front().number;
        Note(m_layout.headerLine, NoteKind::Header, "a header, skipped.");
        first = 1;
    }
    if (first < split.size() && !isNumber(split[first])) {
        Problem(sample[first].number,
                "the line has no BIC: each line needs a model's name and its BIC, separated "
                "by a tab, a comma or a semicolon.");
        return false;
    }
    m_layout.plan.name = kNoColumn;
    m_layout.plan.bic = 0;
    m_layout.plan.fieldsNeeded = 1;
    Note(sample[std::min(first, sample.size() - 1)].number, NoteKind::GeneratedNames,
         "one column of numbers: read as the BICs, and the models are named \"Model 1\", "
         "\"Model 2\" and so on, in the order of the data.");
    return true;
}

// Tab, then semicolon, then comma, then blanks: the first that splits every line into
// the same number of fields (the header may lack the column of row names). Blanks win
// over commas where the commas are decimal commas between blank-separated numbers.
Separator CarefulReader::ChooseSeparator(const std::vector<Line>& sample)
{
    static constexpr std::array<Separator, 4> kOrder = {Separator::Tab, Separator::Semicolon,
                                                        Separator::Comma, Separator::Blanks};
    std::array<bool, 4> even{};
    std::array<bool, 4> split{};
    std::array<std::size_t, 4> splitLines{};
    FieldList fields;
    const std::size_t bodyStart = sample.size() > 1 ? 1 : 0;
    for (std::size_t s = 0; s < kOrder.size(); ++s) {
        std::size_t bodyCount = kNoColumn;
        bool same = true;
        bool everyLineSplits = true;
        for (std::size_t i = bodyStart; i < sample.size(); ++i) {
            SplitFields(sample[i].text, kOrder[s], fields);
            const std::size_t count = fields.fields.size();
            if (count >= 2) {
                ++splitLines[s];
            } else {
                everyLineSplits = false;
            }
            if (bodyCount == kNoColumn) {
                bodyCount = count;
            } else if (count != bodyCount) {
                same = false;
            }
        }
        SplitFields(sample.front().text, kOrder[s], fields);
        const std::size_t headCount = fields.fields.size();
        split[s] = everyLineSplits;
        even[s] = everyLineSplits && same && (headCount == bodyCount || headCount + 1 == bodyCount);
    }
    constexpr std::size_t kComma = 2;
    constexpr std::size_t kBlanks = 3;
    for (std::size_t s = 0; s < kOrder.size(); ++s) {
        if (s == kComma && even[kBlanks] && DecimalCommasBetweenBlanks(sample, bodyStart)) {
            return Separator::Blanks;
        }
        if (even[s]) {
            return kOrder[s];
        }
    }
    for (std::size_t s = 0; s < kOrder.size(); ++s) {
        if (split[s]) {
            return kOrder[s];
        }
    }
    // No separator splits every line: the one that splits the most, so that the rest
    // are named as lines with too few fields.
    std::size_t best = kBlanks;
    for (std::size_t s = 0; s < kOrder.size(); ++s) {
        if (splitLines[s] > splitLines[best]) {
            best = s;
        }
    }
    return kOrder[best];
}

bool CarefulReader::DecimalCommasBetweenBlanks(const std::vector<Line>& sample,
                                               std::size_t bodyStart)
{
    bool comma = false;
    FieldList fields;
    for (std::size_t i = bodyStart; i < sample.size(); ++i) {
        SplitFields(sample[i].text, Separator::Blanks, fields);
        for (std::size_t f = 1; f < fields.fields.size(); ++f) {
            if (!NumberLike(fields.fields[f])) {
                return false;
            }
            comma = comma || CommaNumber(fields.fields[f]);
        }
    }
    return comma;
}

} // namespace selvane::careful

#include "analysis/reading/TableReader.h"

#include "analysis/reading/ColumnPlan.h"
#include "analysis/reading/ColumnRoles.h"
#include "analysis/reading/Fields.h"
#include "analysis/reading/FitCheck.h"
#include "analysis/reading/NonRows.h"
#include "analysis/reading/Prints.h"
#include "analysis/reading/Sources.h"
#include "analysis/run/ModelFile.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/TextLines.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace selvane {

namespace {

// Lines looked at before the separator, the header and the columns are settled.
constexpr std::size_t kSampleLines = 50;
// After this many problems the reader stops: the data is not what it should be.
constexpr std::size_t kMostProblems = 10;
// Notes of one kind that are listed one by one (ties, repeated names) before a summary.
constexpr std::size_t kMostNotesOfAKind = 20;
// Models named in one note about a group of ties or repeated names.
constexpr std::size_t kMostModelsNamed = 5;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string Plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string SeparatorWord(Separator separator, bool plural)
{
    std::string word;
    switch (separator) {
    case Separator::Tab:
        word = "tab";
        break;
    case Separator::Semicolon:
        word = "semicolon";
        break;
    case Separator::Comma:
        word = "comma";
        break;
    case Separator::Blanks:
        word = "blank";
        break;
    }
    return plural ? word + "s" : word;
}

// Whether a field reads as a number with one decimal mark or the other.
bool NumberLike(std::string_view field)
{
    return DecimalValueEitherMark(field).has_value();
}

// A number written with a decimal comma, "170,43".
bool CommaNumber(std::string_view field)
{
    return field.find(',') != std::string_view::npos && NumberLike(field);
}

// How the table is laid out, settled from its first lines.
struct Layout {
    Separator separator = Separator::Comma;
    std::size_t headerLine = 0; // 0: none
    ColumnPlan plan;
    bool aligned = false; // a print whose values stand under their headers
};

enum class DecimalMark { Unknown, Point, Comma };

// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
class CarefulReader {
public:
    CarefulReader(StreamLineSource& source, const ReadOptions& options)
        : m_source(source), m_options(options)
    {
        // A line past the limit stops the reading, so the rest of it need not be read.
        m_source.StopAtLongLine();
    }

    ModelTable Read()
    {
        std::vector<Line> sample;
        Line line;
        while (sample.size() < kSampleLines && NextLine(line)) {
            if (!IsBlankLine(line.text)) {
                m_blanks.Text();
                sample.push_back(line);
            } else if (!sample.empty()) {
                m_blanks.Blank(line.number);
            }
        }
        if (Stopped()) {
            return Finish();
        }
        if (sample.empty()) {
            Problem(0, "the data holds no models: it is empty or blank.");
            return Finish();
        }
        if (!DelimitedHeader(sample)) {
            std::vector<ReadNote> notes;
            std::vector<ReadProblem> problems;
            if (ReadPrint(sample, notes, problems)) {
                return ReadPrinted(std::move(sample));
            }
            if (!InferLayout(sample)) {
                return Finish();
            }
        }
        if (Stopped()) {
            return Finish();
        }
        for (const Line& model : sample) {
            ReadRow(model);
            if (Stopped()) {
                return Finish();
            }
        }
        sample = {};
        while (NextLine(line)) {
            if (IsBlankLine(line.text)) {
                m_blanks.Blank(line.number);
                continue;
            }
            m_blanks.Text();
            ReadRow(line);
            if (Stopped()) {
                break;
            }
        }
        return Finish();
    }

    // A print of R's console, knitr or tibble, read whole: such prints are short.
    ModelTable ReadPrinted(std::vector<Line> lines)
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
        lines = {};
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
    bool Ungrid(CellTable& table, std::size_t line)
    {
        const auto mclust = std::count_if(
            table.headers.begin(), table.headers.end(),
            [](const std::string& header) { return IsMclustModelName(header) && header != "X"; });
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

    static std::string MclustProblem()
    {
        return "the models are named as mclust names them (EII, VVV, ...), and mclust writes "
               "its BIC as 2 log L - k ln n, higher is better: give --bic-convention "
               "higher-is-better to read these as Selvane's BIC, or lower-is-better if they "
               "were written as -2 log L + k ln n.";
    }

    bool Plan(const std::vector<std::string>& headers, const std::vector<CellTable::Row>& rows,
              std::size_t line)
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
        return true;
    }

    // A header that names a known column (or the one an option names) under a tab,
    // semicolon or comma, over lines that split as it does: a delimited table, read line by
    // line. Lines before it that are no rows are skipped.
    bool DelimitedHeader(const std::vector<Line>& sample)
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
        if (first + 1 == sample.size()) {
            for (const Separator separator :
                 {Separator::Tab, Separator::Semicolon, Separator::Comma}) {
                if (NamedByHeader(SplitFields(sample[first].text, separator).fields)) {
                    Problem(sample[first].number,
                            "a header that names the columns, but no models follow it.");
                    m_stop = true;
                    return true;
                }
            }
        }
        if (first + 1 >= sample.size()) {
            return false;
        }
        for (const Separator separator : {Separator::Tab, Separator::Semicolon, Separator::Comma}) {
            const FieldList header = SplitFields(sample[first].text, separator);
            if (header.fields.size() < 2 || !NamedByHeader(header.fields)) {
                continue;
            }
            std::vector<CellTable::Row> rows;
            bool even = true;
            for (std::size_t i = first + 1; i < sample.size() && even; ++i) {
                FieldList fields = SplitFields(sample[i].text, separator);
                even = fields.fields.size() == header.fields.size() ||
                       fields.fields.size() == header.fields.size() + 1;
                rows.push_back({sample[i].number, std::move(fields.fields)});
            }
            if (!even) {
                continue;
            }
            for (std::size_t i = 0; i < first; ++i) {
                m_table.notes.push_back({sample[i].number, NoteKind::NotARow,
                                         "not a row of the table, skipped.", false, true});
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
            std::vector<std::string> headers = header.fields;
            // R's console and some writers leave the column of row names without a header.
            if (rows.front().cells.size() == headers.size() + 1) {
                headers.insert(headers.begin(), std::string());
            } else if (!headers.front().empty() &&
                       MeaningOf(headers.front()).role == ColumnRole::Other &&
                       headers.front() == "X") {
                // R's read.csv names an unnamed first column X.
            }
            // A header that cannot be planned stops the reading at once.
            m_stop = !Plan(headers, rows, m_layout.headerLine);
            return true;
        }
        return false;
    }

    bool NamedByHeader(const std::vector<std::string>& fields) const
    {
        return NamesAKnownColumn(fields) ||
               (m_options.bicColumn &&
                std::find(fields.begin(), fields.end(), *m_options.bicColumn) != fields.end());
    }

    bool Stopped() const { return m_stop || m_table.problems.size() >= kMostProblems; }

    void Problem(std::size_t line, std::string text)
    {
        m_table.problems.push_back({line, std::move(text)});
    }

    void Note(std::size_t line, NoteKind kind, std::string text, bool doubt = false)
    {
        m_table.notes.push_back({line, kind, std::move(text), doubt, false});
    }

    void RoutineNote(std::size_t line, NoteKind kind, std::string text)
    {
        m_table.notes.push_back({line, kind, std::move(text), false, true});
    }

    // The next line into `line`, with its number; false at the end, or where a line shows
    // that this is not a table at all (binary data, UTF-16, a huge line).
    bool NextLine(Line& line)
    {
        if (m_stop) {
            return false;
        }
        const bool atEnd = m_source.AtEnd();
        if (!atEnd) {
            m_source.NextLine(line.text);
            line.number = m_lineNumber + 1;
        }
        if (m_source.ReadFailed()) {
            // A line cut short by the error is not one of the data's.
            Problem(0, "the data could not be read to the end: reading failed after line " +
                           std::to_string(m_lineNumber) + ".");
            m_stop = true;
            return false;
        }
        if (atEnd) {
            return false;
        }
        ++m_lineNumber;
        if (m_source.LastLineCut()) {
            Problem(line.number, "the line is longer than 64 KiB, which no table of models "
                                 "needs: is this the data file?");
            m_stop = true;
            return false;
        }
        if (!CheckText(line)) {
            m_stop = true;
            return false;
        }
        return true;
    }

    // Control characters never stand in a table of text; NUL bytes in every other place
    // are what UTF-16 looks like when read as bytes.
    bool CheckText(const Line& line)
    {
        std::size_t controls = 0;
        std::size_t nulAtOdd = 0;
        std::size_t nulAtEven = 0;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line.text[i]);
            if (byte == 0) {
                ++(i % 2 == 0 ? nulAtEven : nulAtOdd);
            }
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
                ++controls;
            }
        }
        // FF FE or FE FF, each byte read as a replacement character.
        const bool utf16Mark = line.number == 1 && line.text.starts_with(std::string(kReplacement) +
                                                                         std::string(kReplacement));
        const bool alternating = (nulAtEven == 0) != (nulAtOdd == 0) && nulAtEven + nulAtOdd > 1 &&
                                 controls == nulAtEven + nulAtOdd;
        if (controls > 0 && (utf16Mark || alternating)) {
            Problem(line.number,
                    "the data is UTF-16 text, which Selvane does not read. Save it as UTF-8: in "
                    "Excel as \"CSV UTF-8\", in Notepad with Save As and the encoding \"UTF-8\", "
                    "in R with write.csv(..., fileEncoding = \"UTF-8\").");
            return false;
        }
        const std::size_t replaced = CountOf(line.text, kReplacement);
        if (controls > 0 || (replaced > 0 && replaced * 3 > CodePointCount(line.text))) {
            Problem(line.number, "the line holds binary data, not text: is this the data file? "
                                 "Selvane reads text tables of model names and BICs.");
            return false;
        }
        if (replaced > 0 && !m_notedUtf8) {
            m_notedUtf8 = true;
            Note(line.number, NoteKind::NotUtf8,
                 "bytes that are not UTF-8 text were read as \"\xEF\xBF\xBD\": save the file as "
                 "UTF-8 to keep the names as written.",
                 true);
        }
        return true;
    }

    static std::size_t CountOf(std::string_view text, std::string_view part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string_view::npos;
             at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    // A table without a header that names its columns: the name first and the BIC second,
    // as the window's files are written, with a note that no header says so; or one column
    // of BICs.
    bool InferLayout(const std::vector<Line>& sample)
    {
        m_layout.separator = ChooseSeparator(sample);
        m_table.separator = m_layout.separator;
        std::vector<FieldList> split(sample.size());
        for (std::size_t i = 0; i < sample.size(); ++i) {
            SplitFields(sample[i].text, m_layout.separator, split[i]);
        }
        const bool columns = std::any_of(split.begin(), split.end(), [](const FieldList& line) {
            return line.fields.size() > 1;
        });
        if (columns && (m_layout.separator == Separator::Semicolon ||
                        m_layout.separator == Separator::Blanks)) {
            RoutineNote(sample.front().number, NoteKind::FieldSeparator,
                        m_layout.separator == Separator::Blanks
                            ? "fields are separated by blanks, as R's console prints a table."
                            : "fields are separated by semicolons.");
        }
        const std::size_t widest = std::max_element(split.begin(), split.end(),
                                                    [](const FieldList& a, const FieldList& b) {
                                                        return a.fields.size() < b.fields.size();
                                                    })
                                       ->fields.size();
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

    bool InferOneColumn(const std::vector<Line>& sample, const std::vector<FieldList>& split)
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
    Separator ChooseSeparator(const std::vector<Line>& sample)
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
            even[s] =
                everyLineSplits && same && (headCount == bodyCount || headCount + 1 == bodyCount);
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

    static bool DecimalCommasBetweenBlanks(const std::vector<Line>& sample, std::size_t bodyStart)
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

    // The value of a number field, minding the data's one decimal mark; a problem at
    // `line` where it is none.
    std::optional<double> Number(std::string_view field, std::size_t line, std::string_view what)
    {
        const bool comma = field.find(',') != std::string_view::npos;
        const bool point = field.find('.') != std::string_view::npos;
        if (comma && point && NumberLike(field.substr(0, field.find(',')))) {
            Problem(line, "the " + std::string(what) + " " + QuotedHead(field) +
                              " mixes points and commas: write numbers without thousands "
                              "separators.");
            return std::nullopt;
        }
        if (comma || point) {
            const DecimalMark mark = comma ? DecimalMark::Comma : DecimalMark::Point;
            if (m_mark == DecimalMark::Unknown && NumberLike(field)) {
                m_mark = mark;
                m_markLine = line;
                m_markExample = field;
                if (mark == DecimalMark::Comma) {
                    // Between blanks or commas a decimal comma is a guess; after a tab or
                    // a semicolon it can be nothing else.
                    const bool guess = m_layout.aligned ||
                                       m_layout.separator == Separator::Blanks ||
                                       m_layout.separator == Separator::Comma;
                    Note(line, NoteKind::DecimalComma,
                         "decimal commas read as decimal points (" + QuotedHead(field) + ").",
                         guess);
                }
            } else if (m_mark != mark && m_mark != DecimalMark::Unknown && NumberLike(field)) {
                Problem(line, "the " + std::string(what) + " " + QuotedHead(field) +
                                  " has a decimal " + (comma ? "comma" : "point") + ", but line " +
                                  std::to_string(m_markLine) + " has a decimal " +
                                  (comma ? "point" : "comma") + " (" + QuotedHead(m_markExample) +
                                  "): use one decimal mark throughout.");
                return std::nullopt;
            }
        }
        // Both marks at once were refused above, or are no number.
        const std::optional<double> value = DecimalValueEitherMark(field);
        if (!value) {
            std::string text =
                "the " + std::string(what) + " " + QuotedHead(field) + " is not a number";
            if (SameLetters(field, "NA") || SameLetters(field, "NaN")) {
                text += " (R writes NA for a value it could not compute): remove the model or "
                        "give its value.";
            } else if (field.empty()) {
                text += ": the field is empty.";
            } else {
                text += ".";
            }
            Problem(line, std::move(text));
        }
        return value;
    }

    void ReadRow(const Line& line)
    {
        if (line.number <= m_skipThrough) {
            return;
        }
        SplitFields(line.text, m_layout.separator, m_fields);
        if (!m_fields.wellQuoted) {
            const bool open = std::count(line.text.begin(), line.text.end(), '"') % 2 != 0;
            Problem(line.number, open ? std::string("a quote is left open at the end of the line: "
                                                    "a name cannot hold a line break, and each "
                                                    "quote needs its closing quote.")
                                      : "text follows a closing quote before the next " +
                                            SeparatorWord(m_layout.separator, false) +
                                            ": put the whole field inside the quotes.");
            return;
        }
        AddModel(m_fields.fields, line.number);
    }

    // The number in a cell that carries more after it, as performance prints a BIC with its
    // weight: "170.4 (0.007)".
    static std::string_view CellNumber(std::string_view cell)
    {
        const std::size_t open = cell.find(" (");
        return open != std::string_view::npos && cell.ends_with(')') ? cell.substr(0, open) : cell;
    }

    // A column beside the BIC that not every table has: its value, or NaN.
    bool Optional(const std::vector<std::string>& fields, std::size_t column, std::size_t line,
                  std::string_view what, std::vector<double>& into)
    {
        if (column == kNoColumn) {
            return true;
        }
        if (column >= fields.size() || fields[column].empty() || fields[column] == "NA" ||
            fields[column] == ".") {
            into.push_back(std::numeric_limits<double>::quiet_NaN());
            return true;
        }
        const std::optional<double> value = Number(CellNumber(fields[column]), line, what);
        into.push_back(value.value_or(0.0));
        return value.has_value();
    }

    void AddModel(const std::vector<std::string>& fields, std::size_t lineNumber)
    {
        const ColumnPlan& plan = m_layout.plan;
        if (fields.size() < plan.fieldsNeeded && !m_layout.aligned) {
            Problem(lineNumber, "the line has " + Plural(fields.size(), "field", "fields") +
                                    ", but the BIC is field " + std::to_string(plan.bic + 1) +
                                    (plan.name != kNoColumn && plan.name + 1 == plan.fieldsNeeded &&
                                             plan.name > plan.bic
                                         ? " and the name field " + std::to_string(plan.name + 1)
                                         : std::string()) +
                                    "; fields are separated by " +
                                    SeparatorWord(m_layout.separator, true) + ".");
            return;
        }
        if (m_table.models.size() == m_options.modelLimit) {
            Problem(lineNumber, "more than " + std::to_string(m_options.modelLimit) +
                                    " models: Selvane compares at most that many at once.");
            m_stop = true;
            return;
        }
        const auto cell = [&](std::size_t column) -> std::string_view {
            return column < fields.size() ? std::string_view(fields[column]) : std::string_view();
        };
        ModelRow entry;
        entry.line = lineNumber;
        const std::optional<double> bic = Number(CellNumber(cell(plan.bic)), lineNumber, "BIC");
        if (!bic) {
            return;
        }
        entry.bic = m_options.convention == BicConvention::HigherIsBetter ? -*bic : *bic;
        if (entry.bic == 0.0 && !m_notedZero) {
            m_notedZero = true;
            Note(lineNumber, NoteKind::ZeroBic,
                 "a BIC of exactly 0, which a fitted model hardly ever has: check the data.", true);
        }
        std::optional<double> parameters;
        if (plan.parameters != kNoColumn) {
            parameters = Number(cell(plan.parameters), lineNumber, "number of parameters");
            if (!parameters) {
                return;
            }
        }
        std::optional<double> prior;
        if (plan.prior != kNoColumn) {
            prior = Number(cell(plan.prior), lineNumber, "prior");
            if (!prior) {
                return;
            }
            if (!(*prior > 0.0)) {
                Problem(lineNumber, "the prior " + QuotedHead(cell(plan.prior)) +
                                        " is not a positive number: a model's prior probability "
                                        "must be above 0.");
                return;
            }
        }
        if (!Optional(fields, plan.logLikelihood, lineNumber, "log-likelihood",
                      m_table.logLikelihoods) ||
            !Optional(fields, plan.sampleSize, lineNumber, "number of observations",
                      m_table.sampleSizes) ||
            !Optional(fields, plan.sabic, lineNumber, "sample-size adjusted BIC", m_table.sabics)) {
            return;
        }
        m_bicDecimals.push_back(Decimals(CellNumber(cell(plan.bic))));
        const std::size_t position = m_table.models.size() + 1;
        if (plan.name == kNoColumn) {
            entry.name = "Model " + std::to_string(position);
        } else if (cell(plan.name).empty()) {
            entry.name = "Model " + std::to_string(position);
            Note(lineNumber, NoteKind::GeneratedNames,
                 "the model has no name: it is called " + QuotedHead(entry.name) + ".");
        } else {
            entry.name = cell(plan.name);
        }
        m_table.models.push_back(std::move(entry));
        if (parameters) {
            m_table.parameters.push_back(*parameters);
        }
        if (prior) {
            m_table.priors.push_back(*prior);
        }
    }

    static int Decimals(std::string_view number)
    {
        const std::size_t mark = number.find_first_of(".,");
        if (mark == std::string_view::npos) {
            return 0;
        }
        const std::size_t end = number.find_first_of("eE", mark);
        return static_cast<int>((end == std::string_view::npos ? number.size() : end) - mark - 1);
    }

    ModelTable Finish()
    {
        if (m_table.problems.size() >= kMostProblems && !m_stop) {
            m_table.problems.back().text +=
                " Reading stopped here, after " + std::to_string(kMostProblems) + " problems.";
        }
        if (!m_table.problems.empty()) {
            ClearModels();
            return std::move(m_table);
        }
        NoteBlankLines();
        const std::size_t count = m_table.models.size();
        if (count < 2) {
            Problem(count == 1 ? m_table.models.front().line : m_layout.headerLine,
                    "the data holds " + Plural(count, "model", "models") +
                        "; a comparison needs at least 2.");
            ClearModels();
            return std::move(m_table);
        }
        if (!CheckConvention()) {
            ClearModels();
            return std::move(m_table);
        }
        CheckFit();
        NoteSampleSizes(m_table);
        if (m_options.expectedCount && *m_options.expectedCount != count) {
            const std::size_t expected = *m_options.expectedCount;
            const std::size_t line = expected < count && expected > 0
                                         ? m_table.models[expected].line
                                         : m_table.models.back().line;
            Note(line, NoteKind::CountDiffers,
                 "the data holds " + Plural(count, "model", "models") + ", but " +
                     std::to_string(expected) + (expected == 1 ? " was" : " were") + " asked for.",
                 true);
        }
        NoteRepeats(
            NoteKind::TiedBic,
            [](const ModelRow& model) {
                // 0 and -0 are one BIC: adding 0 makes both +0. (The WebAssembly build's
                // standard library has no std::bit_cast.)
                const double bic = model.bic + 0.0;
                std::uint64_t bits = 0;
                std::memcpy(&bits, &bic, sizeof bits);
                return bits;
            },
            [](const ModelRow& a, const ModelRow& b) { return a.bic == b.bic; },
            [](const ModelRow& model) {
                return "the same BIC, " + ShortestDecimal(model.bic) + ": they are tied";
            });
        NoteRepeats(
            NoteKind::SameName,
            [](const ModelRow& model) { return std::hash<std::string>{}(model.name); },
            [](const ModelRow& a, const ModelRow& b) { return a.name == b.name; },
            [](const ModelRow& model) { return "the same name, " + QuotedHead(model.name); });
        std::stable_sort(m_table.notes.begin(), m_table.notes.end(),
                         [](const ReadNote& a, const ReadNote& b) { return a.line < b.line; });
        return std::move(m_table);
    }

    void ClearModels()
    {
        for (std::vector<double>* column :
             {&m_table.parameters, &m_table.priors, &m_table.sampleSizes, &m_table.logLikelihoods,
              &m_table.sabics, &m_table.classes, &m_table.entropies}) {
            column->clear();
        }
        m_table.models.clear();
    }

    // Never guessed: mclust's names with no convention given would give a reversed table.
    bool CheckConvention()
    {
        if (m_options.convention == BicConvention::HigherIsBetter) {
            Note(m_table.models.front().line, NoteKind::Convention,
                 "the BICs were read as higher-is-better, as mclust writes them, and negated: "
                 "each is now -2 log L + k ln n, lower is better.");
            return true;
        }
        const auto mclust =
            std::count_if(m_table.models.begin(), m_table.models.end(), [](const ModelRow& m) {
                return IsMclustModelName(m.name) && m.name != "X";
            });
        if (m_options.convention == BicConvention::Unstated && mclust >= 2) {
            Problem(m_table.models.front().line, MclustProblem());
            return false;
        }
        return true;
    }

    // Each BIC against -2 log L + k ln n where the table gives all three, within what its
    // printed decimals allow: a note, never a stop, as a BIC may rest on another n or k.
    void CheckFit()
    {
        const ModelTable& t = m_table;
        if (t.logLikelihoods.empty() || t.parameters.empty() || t.sampleSizes.empty()) {
            return;
        }
        std::vector<std::size_t> disagree;
        std::optional<std::string> first;
        for (std::size_t i = 0; i < t.models.size(); ++i) {
            const double halfUnit = 0.5 * std::pow(10.0, -m_bicDecimals[i]);
            auto words = BicContradiction(t.models[i].bic, t.logLikelihoods[i], t.parameters[i],
                                          t.sampleSizes[i], halfUnit);
            if (words) {
                disagree.push_back(i);
                first = first ? first : std::move(words);
            }
        }
        if (disagree.empty()) {
            return;
        }
        std::string text = *first;
        if (disagree.size() > 1) {
            text += " So do " + Plural(disagree.size() - 1, "more model", "more models") +
                    ", from line " + std::to_string(t.models[disagree[1]].line) + " on.";
        }
        Note(t.models[disagree.front()].line, NoteKind::FitCheck, std::move(text), true);
    }

    void NoteBlankLines()
    {
        // Blank lines after the last model are the end of the data, not a sign of anything.
        const std::size_t inside = m_blanks.total - m_blanks.sinceText;
        if (inside > 0) {
            Note(m_blanks.first, NoteKind::BlankLine,
                 inside == 1 ? std::string("a blank line among the models, skipped.")
                             : "a blank line among the models, skipped, as are " +
                                   Plural(inside - 1, "more", "more") + ".");
        }
    }

    // (the first of its group, a later model) for each model that `same` finds like an
    // earlier one. Alike models have equal keys, so one pass through a table of keys finds
    // them.
    template <class Key, class Same>
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Repeats(Key key, Same same) const
    {
        const std::vector<ModelRow>& models = m_table.models;
        // Open addressing at most half full: each slot holds a model's position + 1, or 0.
        std::size_t slots = 16;
        while (slots < 2 * models.size()) {
            slots *= 2;
        }
        std::vector<std::uint32_t> table(slots, 0);
        std::vector<std::uint64_t> keys(models.size());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;
        for (std::uint32_t i = 0; i < models.size(); ++i) {
            keys[i] = key(models[i]);
            // Mixed, so that keys alike in their low bits spread over the slots.
            std::uint64_t slot = keys[i] * 0x9E3779B97F4A7C15ULL;
            for (slot >>= 20;; ++slot) {
                std::uint32_t& held = table[slot & (slots - 1)];
                if (held == 0) {
                    held = i + 1;
                    break;
                }
                if (keys[held - 1] == keys[i] && same(models[held - 1], models[i])) {
                    repeats.emplace_back(held - 1, i);
                    break;
                }
            }
        }
        return repeats;
    }

    // One note for each group of models that `same` finds alike, at the line of its
    // second model, in the order of the data.
    template <class Key, class Same, class Describe>
    void NoteRepeats(NoteKind kind, Key key, Same same, Describe describe)
    {
        const std::vector<ModelRow>& models = m_table.models;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats = Repeats(key, same);
        std::sort(repeats.begin(), repeats.end());
        std::size_t groups = 0;
        std::size_t unlisted = 0;
        std::size_t firstUnlisted = 0;
        std::vector<std::uint32_t> group;
        for (std::size_t start = 0; start < repeats.size();) {
            group.assign(1, repeats[start].first);
            std::size_t end = start;
            for (; end < repeats.size() && repeats[end].first == repeats[start].first; ++end) {
                group.push_back(repeats[end].second);
            }
            if (++groups <= kMostNotesOfAKind) {
                Note(models[group[1]].line, kind,
                     ModelList(group) + " have " + describe(models[group.front()]) + ".",
                     kind == NoteKind::SameName);
            } else if (unlisted++ == 0) {
                firstUnlisted = models[group[1]].line;
            }
            start = end;
        }
        if (unlisted > 0) {
            Note(firstUnlisted, kind,
                 "and " + Plural(unlisted, "more group", "more groups") +
                     " of models alike in the same way, from this line on.");
        }
    }

    std::string ModelList(const std::vector<std::uint32_t>& group) const
    {
        const std::size_t shown = std::min(group.size(), kMostModelsNamed);
        std::string models = "models ";
        std::string lines = " (lines ";
        for (std::size_t i = 0; i < shown; ++i) {
            const std::string separator =
                i == 0 ? "" : (i + 1 == shown && shown == group.size() ? " and " : ", ");
            models += separator + std::to_string(group[i] + 1);
            lines += separator + std::to_string(m_table.models[group[i]].line);
        }
        if (shown < group.size()) {
            const std::string more = " and " + std::to_string(group.size() - shown) + " more";
            models += more;
            lines += more;
        }
        return models + lines + ")";
    }

    StreamLineSource& m_source;
    ReadOptions m_options;
    ModelTable m_table;
    Layout m_layout;
    FieldList m_fields;
    std::size_t m_skipThrough = 0;  // the header and the lines before it
    std::vector<int> m_bicDecimals; // each model's BIC's printed decimals, for the fit check
    DecimalMark m_mark = DecimalMark::Unknown;
    std::size_t m_markLine = 0;
    std::string m_markExample;
    // The blank lines after the first line of text, counted rather than kept, so that a
    // file of blank lines costs no memory.
    struct BlankLines {
        std::size_t first = 0;
        std::size_t total = 0;
        std::size_t sinceText = 0; // since the last line of text

        void Blank(std::size_t line)
        {
            first = total == 0 ? line : first;
            ++total;
            ++sinceText;
        }
        void Text() { sinceText = 0; }
    };
    BlankLines m_blanks;
    std::size_t m_lineNumber = 0;
    bool m_stop = false;
    bool m_notedUtf8 = false;
    bool m_notedZero = false;
};

// A BIC field as the window reads it is a plain number and nothing after it but blanks;
// "1.5e3" and "12abc" read as 1.5 and 12, which is not what they meant.
bool WindowReadsWhole(std::string_view field)
{
    const std::size_t length = LeadingNumberLength(field);
    return length > 0 && IsBlankLine(field.substr(length));
}

} // namespace

ModelTable ReadCarefully(StreamLineSource& lines, const ReadOptions& options)
{
    return CarefulReader(lines, options).Read();
}

ModelTable ReadCarefully(std::string_view text, const ReadOptions& options)
{
    TextStream stream(text);
    StreamLineSource lines(stream);
    return ReadCarefully(lines, options);
}

ModelTable ReadAsWindow(StreamLineSource& lines, int count)
{
    ModelTable table;
    std::size_t inData = 0;
    for (int k = 0; k < count; ++k) {
        const bool ended = lines.AtEnd();
        const std::string line = lines.NextLine();
        const std::size_t number = static_cast<std::size_t>(k) + 1;
        const ModelLineFields fields = SplitModelLine(line);
        const ModelRecord record = RecordFromFields(fields.name, fields.bic);
        table.models.push_back({record.name, record.bic, number});
        if (ended) {
            continue;
        }
        ++inData;
        if (IsBlankLine(line)) {
            table.notes.push_back({number, NoteKind::BlankLine,
                                   "a blank line among the models reads as a model with no name "
                                   "and BIC 0.",
                                   true});
        } else if (!WindowReadsWhole(fields.bic)) {
            std::string shown(FirstCodePoints(fields.bic, 24));
            if (shown.size() < fields.bic.size()) {
                shown += "...";
            }
            table.notes.push_back({number, NoteKind::NotANumber,
                                   "the BIC field \"" + shown + "\" is not a number.", true});
        }
    }
    if (inData < static_cast<std::size_t>(count)) {
        // Of the data as a whole: no line of it is missing, lines after it are.
        table.notes.push_back({0, NoteKind::DataEndsEarly,
                               "the data ends after " + Plural(inData, "line", "lines") +
                                   ", but -n asks for " + std::to_string(count) + " models.",
                               true});
    }
    return table;
}

} // namespace selvane

#pragma once

// The careful reader's state and stages, for the files of its stages: the lines as read
// (CarefulReader.cpp), the layout sniffed from a sample (Sniffing.cpp), the rows parsed and
// their numbers converted (RowParsing.cpp), and the checks of the whole (TableChecks.cpp).

#include "analysis/reading/ColumnPlan.h"
#include "analysis/reading/Fields.h"
#include "analysis/reading/ModelTable.h"
#include "analysis/reading/Prints.h"
#include "analysis/reading/TableReader.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/TextLines.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvane::careful {

// Lines looked at before the separator, the header and the columns are settled.
inline constexpr std::size_t kSampleLines = 50;
// After this many problems the reader stops: the data is not what it should be.
inline constexpr std::size_t kMostProblems = 10;
// Notes of one kind that are listed one by one (ties, repeated names) before a summary.
inline constexpr std::size_t kMostNotesOfAKind = 20;
// Models named in one note about a group of ties or repeated names.
inline constexpr std::size_t kMostModelsNamed = 5;
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

inline std::string Plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

inline bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

inline std::string SeparatorWord(Separator separator, bool plural)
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
inline bool NumberLike(std::string_view field)
{
    return DecimalValueEitherMark(field).has_value();
}

// A number written with a decimal comma, "170,43".
inline bool CommaNumber(std::string_view field)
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
    CarefulReader(StreamLineSource& source, const ReadOptions& options);
    ModelTable Read();
    ModelTable ReadPrinted(std::vector<Line> lines);
    bool Ungrid(CellTable& table, std::size_t line);
    static std::string MclustProblem();
    bool Plan(const std::vector<std::string>& headers, const std::vector<CellTable::Row>& rows,
              std::size_t line);
    bool DelimitedHeader(const std::vector<Line>& sample);
    void TakeDelimitedHeader(const std::vector<Line>& sample, std::size_t first,
                             Separator separator, std::vector<std::string> headers,
                             const std::vector<CellTable::Row>& rows);
    bool NamedByHeader(const std::vector<std::string>& fields) const;
    void Problem(std::size_t line, std::string text);
    void Note(std::size_t line, NoteKind kind, std::string text, bool doubt = false);
    void RoutineNote(std::size_t line, NoteKind kind, std::string text);
    bool NextLine(Line& line);
    bool CheckText(const Line& line);
    static std::size_t CountOf(std::string_view text, std::string_view part);
    bool InferLayout(const std::vector<Line>& sample);
    bool InferOneColumn(const std::vector<Line>& sample, const std::vector<FieldList>& split);
    Separator ChooseSeparator(const std::vector<Line>& sample);
    static bool DecimalCommasBetweenBlanks(const std::vector<Line>& sample, std::size_t bodyStart);
    std::optional<double> Number(std::string_view field, std::size_t line, std::string_view what);
    void ReadRow(const Line& line);
    static std::string_view CellNumber(std::string_view cell);
    bool Optional(const std::vector<std::string>& fields, std::size_t column, std::size_t line,
                  std::string_view what, std::vector<double>& into);
    bool RowFits(const std::vector<std::string>& fields, std::size_t lineNumber);
    bool AddColumns(const std::vector<std::string>& fields, std::size_t lineNumber);
    void AddModel(const std::vector<std::string>& fields, std::size_t lineNumber);
    static int Decimals(std::string_view number);
    ModelTable Finish();
    void ClearModels();
    bool CheckConvention();
    void CheckFit();
    void NoteBlankLines();
    template <class Key, class Same>
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Repeats(Key key, Same same) const;
    template <class Key, class Same, class Describe>
    void NoteRepeats(NoteKind kind, Key key, Same same, Describe describe);
    std::string ModelList(const std::vector<std::uint32_t>& group) const;

private:
    bool Stopped() const { return m_stop || m_table.problems.size() >= kMostProblems; }

    StreamLineSource& m_source;
    ReadOptions m_options;
    ModelTable m_table;
    Layout m_layout;
    FieldList m_fields;
    bool m_ownRecords = false;      // the data is Selvane's own records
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

} // namespace selvane::careful

// The tables for programs: CSV, TSV and JSON records carrying the exact doubles.

#include "analysis/formats/Columns.h"
#include "analysis/formats/Forms.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/LineEnd.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace selvane {

namespace {

// RFC 4180 ends every record with CR LF, whatever the platform.
constexpr std::string_view kCsvRecordEnd = "\r\n";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// `text` as a CSV field: itself, or quoted into `quoted` where a reader would split or trim
// it otherwise.
std::string_view CsvField(std::string_view text, std::string& quoted)
{
    // Blanks at either end are quoted too: readers, R's among them, drop them from a field
    // that is not quoted, and a name would come back another.
    const bool blankEnd = !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
    const bool special = std::any_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (!special && !blankEnd) {
        return text;
    }
    quoted = '"';
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// `text` as a TSV field, which has no quoting: a tab or a line break becomes a blank.
std::string_view TsvField(std::string_view text, std::string& replaced)
{
    const auto breaks = [](char c) {
        return c == '\t' || c == '\r' || c == '\n';
    };
    if (std::none_of(text.begin(), text.end(), breaks)) {
        return text;
    }
    replaced = text;
    std::replace_if(replaced.begin(), replaced.end(), breaks, ' ');
    return replaced;
}

// One record at a time, built in one buffer and written at once. The buffer only grows, and
// is written through a count of the bytes used rather than a string's appends: a table of
// 100,000 models has nearly two million fields.
class RecordWriter {
public:
    explicit RecordWriter(TableFormat format)
        : m_format(format), m_separator(format == TableFormat::Csv ? ',' : '\t'),
          m_buffer(kStartBytes, '\0')
    {
    }

    void Start()
    {
        m_used = 0;
        m_field = 0;
    }
    void Append(std::string_view value)
    {
        Separate();
        Put(value);
    }
    void Text(std::string_view value)
    {
        Separate();
        if (Json()) {
            const std::string quoted = JsonString(value);
            Put(quoted.data(), quoted.size());
        } else if (m_format == TableFormat::Csv) {
            Put(CsvField(value, m_scratch));
        } else {
            Put(TsvField(value, m_scratch));
        }
    }
    void Number(double value)
    {
        if (std::isfinite(value)) {
            Separate();
            LastNumber& last = m_lastNumbers[m_field - 1];
            if (BitsOf(value) == BitsOf(last.value)) {
                Put(last.text);
                return;
            }
            char* const start = Room(kShortestDecimalMax);
            const std::size_t length =
                static_cast<std::size_t>(WriteShortestDecimal(start, value) - start);
            last.value = value;
            last.text.assign(start, length);
            m_used += length;
        } else if (Json()) {
            // JSON has no infinity; null says "no number" where 1e999 would be read as the
            // largest double by some readers.
            Append("null");
        } else {
            // R's read.csv and Python's float() both read these.
            Append(std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf"));
        }
    }
    void Flag(bool value)
    {
        Append(Json() ? (value ? "true" : "false") : (value ? "TRUE" : "FALSE"));
    }
    void Missing() { Append(Json() ? "null" : ""); }
    void Field(ColumnKind kind, const FieldValue& value)
    {
        switch (kind) {
        case ColumnKind::Integer: {
            Separate();
            char* const start = Room(kIntegerMax);
            m_used += static_cast<std::size_t>(
                std::to_chars(start, start + kIntegerMax, value.integer).ptr - start);
            break;
        }
        case ColumnKind::Number:
            // A number the data does not give is left empty; no computed number is NaN.
            if (std::isnan(value.number)) {
                Missing();
            } else {
                Number(value.number);
            }
            break;
        case ColumnKind::Text:
            Text(value.text);
            break;
        case ColumnKind::Logical:
            Flag(value.logical);
            break;
        }
    }
    // Ends the record; in JSON, `last` leaves out the comma after it.
    void Write(std::ostream& out, bool last)
    {
        if (Json()) {
            Put(last ? "}" : "},");
            Put(kLineEnd);
        } else {
            Put(m_format == TableFormat::Csv ? kCsvRecordEnd : kLineEnd);
        }
        out.write(m_buffer.data(), static_cast<std::streamsize>(m_used));
    }
    bool Json() const { return m_format == TableFormat::Json; }

private:
    static constexpr std::size_t kStartBytes = 1024;
    static constexpr std::size_t kIntegerMax = 20; // "-9223372036854775808"

    // What goes before the next field's value: its separator, and in JSON its key.
    void Separate()
    {
        if (m_format == TableFormat::Json) {
            PutJsonKey();
        } else if (m_field > 0) {
            *Room(1) = m_separator;
            ++m_used;
        }
        ++m_field;
    }
    // Apart, so that the separator of CSV and TSV stays small enough to be inlined.
    void PutJsonKey()
    {
        Put(m_field == 0 ? "  {" : ", ");
        const std::string key = JsonString(RecordFields()[m_field].name);
        Put(key.data(), key.size());
        Put(": ");
    }
    // Where `bytes` more can be written, after the bytes used.
    char* Room(std::size_t bytes)
    {
        if (m_buffer.size() - m_used < bytes) {
            m_buffer.resize(std::max(2 * m_buffer.size(), m_used + bytes));
        }
        return m_buffer.data() + m_used;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Put(const char* bytes, std::size_t size)
    {
        std::copy_n(bytes, size, Room(size));
        m_used += size;
    }

    // A column often repeats its number down the rows (the prior, a cumulative posterior
    // at 1), and a shortest decimal costs more than a copy.
    struct LastNumber {
        double value = std::numeric_limits<double>::quiet_NaN();
        std::string text;
    };

    TableFormat m_format;
    char m_separator; // of CSV and TSV
    std::string m_buffer;
    std::size_t m_used = 0;
    std::size_t m_field = 0;
    std::string m_scratch; // a field quoted or mended
    std::array<LastNumber, kRecordFieldCount> m_lastNumbers;
};

void WriteRecord(RecordWriter& record, const EvidenceTable& table, const EvidenceRow& row)
{
    const auto& fields = RecordFields();
    const auto values = RecordOf(table, row);
    for (std::size_t f = 0; f < fields.size(); ++f) {
        record.Field(fields[f].kind, values[f]);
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

void forms::WriteRecords(std::ostream& out, const EvidenceTable& table, TableFormat format,
                         bool byRank)
{
    RecordWriter record(format);
    if (record.Json()) {
        out << "[" << kLineEnd;
    } else {
        record.Start();
        for (const RecordField& field : RecordFields()) {
            record.Append(field.name);
        }
        record.Write(out, false);
    }
    for (std::size_t i = 0; i < table.Size(); ++i) {
        record.Start();
        WriteRecord(record, table, byRank ? table.ByRank(i + 1) : table.ByPosition(i));
        record.Write(out, i + 1 == table.Size());
    }
    if (record.Json()) {
        out << "]" << kLineEnd;
    }
}

} // namespace selvane

// The tables for programs: CSV, TSV and JSON records carrying the exact doubles.

#include "analysis/formats/Columns.h"
#include "analysis/formats/Forms.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/LineEnd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace selvane {

namespace {

// RFC 4180 ends every record with CR LF, whatever the platform.
constexpr std::string_view kCsvRecordEnd = "\r\n";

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

std::string CsvField(std::string_view text)
{
    // Blanks at either end are quoted too: readers, R's among them, drop them from a field
    // that is not quoted, and a name would come back another.
    const bool blankEnd = !text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                            text.back() == ' ' || text.back() == '\t');
    if (text.find_first_of(",\"\r\n") == std::string_view::npos && !blankEnd) {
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

// One record at a time, built in one string and written at once.
class RecordWriter {
public:
    explicit RecordWriter(TableFormat format) : m_format(format) {}

    void Start()
    {
        m_record.clear();
        m_field = 0;
    }
    void Append(std::string_view value)
    {
        if (Json()) {
            m_record += m_field == 0 ? "  {" : ", ";
            m_record += JsonString(RecordFields()[m_field].name);
            m_record += ": ";
        } else if (m_field > 0) {
            m_record += m_format == TableFormat::Csv ? ',' : '\t';
        }
        m_record += value;
        ++m_field;
    }
    void Text(std::string_view value)
    {
        Append(Json() ? JsonString(value)
                      : (m_format == TableFormat::Csv ? CsvField(value) : TsvField(value)));
    }
    void Number(double value) { Append(Json() ? JsonNumber(value) : DelimitedNumber(value)); }
    void Flag(bool value)
    {
        Append(Json() ? (value ? "true" : "false") : (value ? "TRUE" : "FALSE"));
    }
    void Missing() { Append(Json() ? "null" : ""); }
    void Field(ColumnKind kind, const FieldValue& value)
    {
        switch (kind) {
        case ColumnKind::Integer:
            Append(std::to_string(value.integer));
            break;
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
            m_record += last ? "}" : "},";
            m_record += kLineEnd;
        } else {
            m_record += m_format == TableFormat::Csv ? kCsvRecordEnd : kLineEnd;
        }
        out.write(m_record.data(), static_cast<std::streamsize>(m_record.size()));
    }
    bool Json() const { return m_format == TableFormat::Json; }

private:
    TableFormat m_format;
    std::string m_record;
    std::size_t m_field = 0;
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

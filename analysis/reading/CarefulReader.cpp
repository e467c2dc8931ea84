#include "analysis/reading/CarefulReader.h"

#include "analysis/text/Utf8.h"

#include <algorithm>

namespace selvane::careful {

CarefulReader::CarefulReader(StreamLineSource& source, const ReadOptions& options)
    : m_source(source), m_options(options)
{
    // A line past the limit stops the reading, so the rest of it need not be read.
    m_source.StopAtLongLine();
}

ModelTable CarefulReader::Read()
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
        if (LooksPrinted(sample)) {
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

void CarefulReader::Problem(std::size_t line, std::string text)
{
    m_table.problems.push_back({line, std::move(text)});
}

void CarefulReader::Note(std::size_t line, NoteKind kind, std::string text, bool doubt)
{
    m_table.notes.push_back({line, kind, std::move(text), doubt, false});
}

void CarefulReader::RoutineNote(std::size_t line, NoteKind kind, std::string text)
{
    m_table.notes.push_back({line, kind, std::move(text), false, true});
}

// The next line into `line`, with its number; false at the end, or where a line shows
// that this is not a table at all (binary data, UTF-16, a huge line).
bool CarefulReader::NextLine(Line& line)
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
bool CarefulReader::CheckText(const Line& line)
{
    // Most lines are printable ASCII, with nothing to count.
    if (std::all_of(line.text.begin(), line.text.end(),
                    [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; })) {
        return true;
    }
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

std::size_t CarefulReader::CountOf(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

} // namespace selvane::careful

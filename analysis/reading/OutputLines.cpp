/*
 * Hands out another program's output line by line, each numbered from 1 and checked for over-long
 * lines and binary bytes. The first failed check, or a read error, records a problem against the
 * file and stops all further lines. Notes and problems are appended to the table with the file's
 * name. HeadLines and BlankSeparated split text for the tests run before reading.
 */
#include "analysis/reading/OutputLines.h"

#include "analysis/text/TextLines.h"

namespace selvane {

namespace {

// Control characters never stand in a program's printed output; a form feed may, where
// the output was paged.
bool HoldsBinary(std::string_view line)
{
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab and form feed pass, while other control bytes and DEL count as binary. Bytes from
        // 0x80 up are not flagged, so UTF-8 text passes.
        if ((byte < 0x20 && c != '\t' && c != '\f') || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

} // namespace

OutputLines::OutputLines(StreamLineSource& source, std::string_view fileName, std::string_view what,
                         ModelTable& table)
    : m_source(source), m_fileName(fileName), m_what(what), m_table(table)
{
    // This is set before any line is read, so that Next can test LastLineCut on every line.
    m_source.StopAtLongLine();
}

void OutputLines::Note(std::size_t line, NoteKind kind, std::string text, bool doubt, bool routine)
{
    m_table.notes.push_back({line, kind, std::move(text), doubt, routine, m_fileName});
}

void OutputLines::Problem(std::size_t line, std::string text)
{
    m_table.problems.push_back({line, std::move(text), m_fileName});
}

void OutputLines::Stop(std::size_t line, std::string text)
{
    Problem(line, std::move(text));
    // Once set, every later Next returns false at once.
    m_stopped = true;
}

bool OutputLines::Next(std::string& line)
{
    if (m_stopped) {
        return false;
    }
    // AtEnd is taken before reading, and ReadFailed is tested even at the end, so a failure that
    // left the source at its end is reported as a problem rather than as a quiet end.
    const bool atEnd = m_source.AtEnd();
    if (!atEnd) {
        m_source.NextLine(line);
    }
    if (m_source.ReadFailed()) {
        Stop(0, "the file could not be read to the end: reading failed after line " +
                    std::to_string(m_number) + ".");
        return false;
    }
    if (atEnd) {
        return false;
    }
    // The count rises only for a line that was read, so at the end Number is the last line's
    // number.
    ++m_number;
    if (m_source.LastLineCut()) {
        Stop(m_number, "the line is longer than 64 KiB, which " + m_what +
                           " never writes: is this the right file?");
        return false;
    }
    if (HoldsBinary(line)) {
        Stop(m_number,
             "the line holds binary data, not the text of " + m_what + ": is this the right file?");
        return false;
    }
    return true;
}

std::vector<std::string_view> HeadLines(std::string_view head)
{
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < head.size();) {
        const std::size_t end = std::min(head.find_first_of("\r\n", at), head.size());
        lines.push_back(head.substr(at, end - at));
        // A CRLF pair ends one line, as does a lone CR or LF. A final line end adds no empty line:
        // "a\r\nb\n" gives "a" and "b".
        at = head.substr(end).starts_with("\r\n") ? end + 2 : end + 1;
    }
    return lines;
}

std::vector<std::string_view> BlankSeparated(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        const std::size_t first = text.find_first_not_of(kOutputBlanks, at);
        if (first == std::string_view::npos) {
            return words;
        }
        // A word runs to the next blank, or to the end of the text.
        const std::size_t end = std::min(text.find_first_of(kOutputBlanks, first), text.size());
        words.push_back(text.substr(first, end - first));
        at = end;
    }
}

} // namespace selvane

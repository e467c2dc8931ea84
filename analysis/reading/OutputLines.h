#pragma once

#include "analysis/reading/ModelTable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace selvane {

class StreamLineSource;

// The lines of another program's output (an Mplus .out file, a Stata log), numbered from 1,
// each checked to be text, and the notes and problems of `table` that name its file. Where the
// data shows that it cannot be read on (binary data, a line longer than any output writes, a
// read error), it adds the problem and hands out no more lines.
class OutputLines {
public:
    // `what` names the output expected, for the problems: "an Mplus output".
    OutputLines(StreamLineSource& source, std::string_view fileName, std::string_view what,
                ModelTable& table);

    void Note(std::size_t line, NoteKind kind, std::string text, bool doubt, bool routine);
    void Problem(std::size_t line, std::string text);

    // The next line into `line`; false at the end or where reading stopped.
    bool Next(std::string& line);
    // The number of the line handed out last; at the end, of the last line of the data.
    std::size_t Number() const { return m_number; }
    // Whether reading stopped on a problem rather than at the end of the data.
    bool Stopped() const { return m_stopped; }

private:
    void Stop(std::size_t line, std::string text);

    StreamLineSource& m_source;
    std::string m_fileName;
    std::string m_what;
    ModelTable& m_table;
    std::size_t m_number = 0;
    bool m_stopped = false;
};

// The lines of `head`, the start of a file, without a byte-order mark and line ends: for the
// tests that tell one kind of output from another before it is read.
std::vector<std::string_view> HeadLines(std::string_view head);

// The blanks of other programs' outputs: spaces, tabs, and the form feeds that break Mplus's
// pages.
inline constexpr std::string_view kOutputBlanks = " \t\f";

// The words of `text` split at runs of blanks.
std::vector<std::string_view> BlankSeparated(std::string_view text);

} // namespace selvane

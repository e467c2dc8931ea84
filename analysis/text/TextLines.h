#pragma once

#include "analysis/run/ModelFile.h"

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace selvane {

// Lines of a UTF-8 byte stream (an opened data file, standard input), ended by CR LF,
// LF or CR. A byte-order mark at the very start is skipped and invalid UTF-8 turns
// into U+FFFD. Only the head of a long line is kept, so that any line is read in
// bounded memory.
class StreamLineSource final : public LineSource {
public:
    // The most bytes of one line that are kept. A data line needs only a name of
    // eight characters and the number after it, so nothing past this point can change
    // a record in practice; the rest of a longer line is skipped, not stored.
    static constexpr std::size_t kLineHeadBytes = std::size_t{64} * 1024;
    static constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

    // Reads `in`, which must outlive the source.
    explicit StreamLineSource(std::istream& in);
    // Reads `in` and closes it when the source goes: an opened file.
    explicit StreamLineSource(std::unique_ptr<std::istream> in);
    StreamLineSource(const StreamLineSource&) = delete;
    StreamLineSource& operator=(const StreamLineSource&) = delete;
    ~StreamLineSource() override;

    std::string NextLine() override;
    // The same into `line`, whose storage is reused: for readers of many lines.
    void NextLine(std::string& head);

    // The first lines, each ended by LF, until `bytes` are taken or the lines end; NextLine
    // then hands them out again from the first, so that a look at the head of the data costs
    // the reader that follows nothing. Only before any line is handed out.
    std::string Head(std::size_t bytes);

    // Whether every line has been handed out: nothing but an empty remainder is left.
    // Reads ahead when needed, so it is not const.
    bool AtEnd();

    // Set when a line was asked for that an input error cut short or kept back.
    bool ReadFailed() const override;

    // Whether the line handed out last was longer than kLineHeadBytes and only its head
    // was kept.
    bool LastLineCut() const { return m_lastCut; }

    // From now on a line longer than kLineHeadBytes ends the data: its head is handed out,
    // LastLineCut says so, and nothing after the head is read. For a reader that refuses
    // such a line, so that a huge one (binary data with no line end, say) costs no more
    // than its head.
    void StopAtLongLine() { m_stopAtLongLine = true; }

private:
    struct KeptLine {
        std::string text;
        bool cut = false;
        bool failed = false; // an input error cut it
    };

    bool Fill();
    void NextKeptLine(std::string& head);
    void ReleaseKept();

    std::unique_ptr<std::istream> m_owned; // empty when the stream is borrowed
    std::istream& m_in;
    std::unique_ptr<char[]> m_chunk;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_atStart = true;
    bool m_afterCr = false; // an LF right after a CR belongs to the same line end
    bool m_atEnd = false;
    bool m_inputError = false; // the last read stopped on an error
    bool m_failed = false;
    bool m_lastCut = false;
    bool m_stopAtLongLine = false;
    // The lines that Head took, handed out again from the first, until the next line after
    // them is asked for.
    std::vector<KeptLine> m_kept;
    std::size_t m_nextKept = 0;
};

// A byte stream that reads `text` in place, without a copy: for text that is already in
// memory, such as a pasted table. `text` must outlive the stream.
class TextStream final : public std::istream {
public:
    explicit TextStream(std::string_view text);

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(std::string_view text);
    };
    Buffer m_buffer;
};

// Why a chosen file could not be read, worded for the user.
struct FileProblem {
    std::string message;
};

// A path from its UTF-8 text, so that names outside the ANSI code page open on Windows.
std::filesystem::path PathFromUtf8(const std::string& pathUtf8);

// What OpenDataFile agrees to open.
enum class FileKinds {
    // For a file picked in a dialog, where a pipe is a slip that would hang the window.
    RegularOnly,
    // For a name typed on purpose, as a shell's process substitution gives: opening a
    // pipe waits for its writer.
    RegularOrPipe,
};

// The lines of an opened data file, or why it could not be opened.
using OpenedLines = std::variant<std::unique_ptr<StreamLineSource>, FileProblem>;

// The one way a data file is opened, for the window and the command line alike: a
// regular file (or, when `kinds` allows, a pipe) for reading; anything else (a
// folder, a device) or a failed open gives the reason instead.
OpenedLines OpenDataFile(const std::string& pathUtf8, FileKinds kinds = FileKinds::RegularOnly);

// The problem of a folder given as a data file, as OpenDataFile words it: for a caller that
// knows it has a folder, such as a page onto which one was dropped.
FileProblem FolderProblem(const std::string& pathUtf8);

// Nothing when the lines asked of `lines` were all read whole; otherwise the problem
// that an input error cut them short, naming the data `fileName`. Records made from
// part of a file would look like a valid analysis.
std::optional<FileProblem> CutShortProblem(const LineSource& lines, std::string_view fileName);

} // namespace selvane

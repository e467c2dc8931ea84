#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <variant>

#include "analysis/ModelFile.h"

namespace selvane {

// Lines of a UTF-8 byte stream, ended by CR LF, LF or CR. A byte-order mark at the
// very start is skipped and invalid UTF-8 turns into U+FFFD. Only the head of a
// long line is kept, so that any line is read in bounded memory.
class StreamLineSource final : public LineSource {
public:
    explicit StreamLineSource(std::istream& in);
    std::string NextLine() override;

    // Set when reading stopped on an input error rather than at the end of the data.
    bool ReadFailed() const { return m_failed; }

private:
    std::istream& m_in;
    bool m_atStart = true;
    bool m_failed = false;
};

// Why a chosen file could not be read, worded for the user.
struct FileProblem {
    std::string message;
};

// Opens a regular file for reading; anything else (a folder, a device, a pipe)
// or a failed open gives the reason instead.
std::variant<std::unique_ptr<LineSource>, FileProblem> OpenFileLines(const std::string& pathUtf8);

} // namespace selvane

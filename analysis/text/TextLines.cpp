#include "analysis/text/TextLines.h"

#include "analysis/text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>
#include <utility>

namespace selvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

FileProblem Unreadable(const std::string& pathUtf8, std::string_view reason)
{
    return {"The file \"" + pathUtf8 + "\" cannot be read: " + std::string(reason)};
}

} // namespace

StreamLineSource::StreamLineSource(std::istream& in)
    : m_in(in), m_chunk(std::make_unique<char[]>(kChunkBytes))
{
}

StreamLineSource::StreamLineSource(std::unique_ptr<std::istream> in)
    : m_owned(std::move(in)), m_in(*m_owned), m_chunk(std::make_unique<char[]>(kChunkBytes))
{
}

// Out of line, where std::istream is complete; inlined into callers, GCC 12 at -O3 also
// takes the deletes for frees of objects that were never allocated.
StreamLineSource::~StreamLineSource() = default;

bool StreamLineSource::Fill()
{
    if (m_atEnd) {
        // Only an error before the end of what was asked for counts: lines that were
        // wholly read before it are sound.
        m_failed = m_failed || m_inputError;
        return false;
    }
    m_in.read(m_chunk.get(), static_cast<std::streamsize>(kChunkBytes));
    m_pos = 0;
    m_end = static_cast<std::size_t>(m_in.gcount());
    m_inputError = m_in.bad();
    if (!m_in) {
        m_atEnd = true;
    }
    if (m_atStart) {
        m_atStart = false;
        // The first read fills the chunk unless the data is shorter, so a mark at the
        // very start lies wholly inside it.
        if (std::string_view(m_chunk.get(), m_end).starts_with(kByteOrderMark)) {
            m_pos = kByteOrderMark.size();
        }
    }
    if (m_pos < m_end) {
        return true;
    }
    m_failed = m_failed || m_inputError;
    return false;
}

bool StreamLineSource::AtEnd()
{
    if (m_nextKept < m_kept.size()) {
        return false;
    }
    ReleaseKept();
    while (m_pos < m_end || Fill()) {
        if (m_afterCr && m_chunk[m_pos] == '\n') {
            ++m_pos;
            m_afterCr = false;
            continue;
        }
        m_afterCr = false;
        return false;
    }
    return true;
}

std::string StreamLineSource::NextLine()
{
    std::string line;
    NextLine(line);
    return line;
}

std::string StreamLineSource::Head(std::size_t bytes)
{
    std::string head;
    std::vector<KeptLine> kept;
    std::string line;
    while (head.size() < bytes && !AtEnd()) {
        NextLine(line);
        kept.push_back({line, m_lastCut, m_failed});
        if (m_failed) {
            // An input error cut the line: it is handed out again as cut, but is no part of the
            // head to look at.
            break;
        }
        head += line;
        head += '\n';
    }
    m_kept = std::move(kept);
    m_nextKept = 0;
    return head;
}

void StreamLineSource::NextKeptLine(std::string& head)
{
    KeptLine& kept = m_kept[m_nextKept++];
    head.swap(kept.text);
    m_lastCut = kept.cut;
    if (m_lastCut && m_stopAtLongLine) {
        // The data ends here, before any error that came after this line.
        ReleaseKept();
        m_pos = m_end;
        m_atEnd = true;
        m_inputError = false;
        m_failed = false;
    }
}

bool StreamLineSource::ReadFailed() const
{
    if (!m_kept.empty()) {
        // As when the kept line handed out last was read.
        return m_nextKept > 0 && m_kept[m_nextKept - 1].failed;
    }
    return m_failed;
}

// Once the kept lines are handed out and the next is asked for, the source reads on.
void StreamLineSource::ReleaseKept()
{
    m_kept.clear();
    m_nextKept = 0;
}

void StreamLineSource::NextLine(std::string& head)
{
    if (m_nextKept < m_kept.size()) {
        NextKeptLine(head);
        return;
    }
    ReleaseKept();
    head.clear();
    m_lastCut = false;
    while (m_pos < m_end || Fill()) {
        if (m_afterCr) {
            m_afterCr = false;
            if (m_chunk[m_pos] == '\n') {
                ++m_pos;
                continue;
            }
        }
        const char* const begin = m_chunk.get() + m_pos;
        const char* const end = m_chunk.get() + m_end;
        const char* const stop =
            std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        const auto room = kLineHeadBytes - head.size();
        const auto length = static_cast<std::size_t>(stop - begin);
        m_lastCut = m_lastCut || length > room;
        head.append(begin, std::min(length, room));
        if (m_lastCut && m_stopAtLongLine) {
            m_pos = m_end;
            m_atEnd = true;
            break;
        }
        if (stop == end) {
            m_pos = m_end;
            continue;
        }
        m_afterCr = *stop == '\r';
        m_pos = static_cast<std::size_t>(stop + 1 - m_chunk.get());
        break;
    }
    // Most lines are ASCII, which needs no repair.
    if (!std::all_of(head.begin(), head.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        head = RepairUtf8(head);
    }
}

TextStream::Buffer::Buffer(std::string_view text)
{
    // A streambuf only reads its get area; the const_cast never leads to a write.
    char* const begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
}

TextStream::TextStream(std::string_view text) : std::istream(nullptr), m_buffer(text)
{
    rdbuf(&m_buffer);
}

std::filesystem::path PathFromUtf8(const std::string& pathUtf8)
{
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(pathUtf8.data()), pathUtf8.size()));
}

OpenedLines OpenDataFile(const std::string& pathUtf8, FileKinds kinds)
{
    const std::filesystem::path path = PathFromUtf8(pathUtf8);

    // Only a regular file is opened unless pipes are asked for: opening a FIFO blocks
    // until a writer comes, and a device such as /dev/zero never ends.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    switch (status.type()) {
    case std::filesystem::file_type::regular:
        break;
    case std::filesystem::file_type::not_found:
        return Unreadable(pathUtf8, "it does not exist.");
    case std::filesystem::file_type::directory:
        return FolderProblem(pathUtf8);
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return Unreadable(pathUtf8, "it is a device, not a data file.");
    case std::filesystem::file_type::fifo:
        if (kinds == FileKinds::RegularOrPipe) {
            break;
        }
        return Unreadable(pathUtf8, "it is a pipe, not a data file.");
    case std::filesystem::file_type::socket:
        return Unreadable(pathUtf8, "it is a socket, not a data file.");
    default:
        if (error == std::errc::permission_denied) {
            return Unreadable(pathUtf8, "permission to read it was denied.");
        }
        if (error) {
            return Unreadable(pathUtf8, "its type could not be determined.");
        }
        return Unreadable(pathUtf8, "it is not a regular file.");
    }

    errno = 0;
    auto file = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
    if (!file->is_open()) {
        if (errno == EACCES || errno == EPERM) {
            return Unreadable(pathUtf8, "permission to read it was denied.");
        }
        return Unreadable(pathUtf8, "it could not be opened.");
    }
    return std::make_unique<StreamLineSource>(std::move(file));
}

FileProblem FolderProblem(const std::string& pathUtf8)
{
    return Unreadable(pathUtf8, "it is a folder, not a data file.");
}

std::optional<FileProblem> CutShortProblem(const LineSource& lines, std::string_view fileName)
{
    if (!lines.ReadFailed()) {
        return std::nullopt;
    }
    return FileProblem{"The file \"" + std::string(fileName) + "\" could not be read to the end."};
}

} // namespace selvane

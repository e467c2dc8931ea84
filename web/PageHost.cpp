#include "web/PageHost.h"

#include "analysis/TextLines.h"

#include <fcntl.h>
#include <filesystem>
#include <istream>
#include <streambuf>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace selvane::web {

namespace {

// The bytes of a file for StreamLineSource, read with read(2). The WebAssembly build's
// std::filebuf takes a failed read for the end of the file, so a file that went away after it
// was chosen would read as an empty one; here the failure reaches the stream as an error, and
// the run says that the file could not be read to the end, as the desktop does.
class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY)) {}
    ~DescriptorBuffer() override
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

protected:
    int_type underflow() override
    {
        const ssize_t count = m_fd < 0 ? -1 : ::read(m_fd, m_buffer, sizeof m_buffer);
        if (count < 0) {
            // The stream turns this into its bad state.
            throw std::ios_base::failure("the file could not be read");
        }
        if (count == 0) {
            return traits_type::eof();
        }
        setg(m_buffer, m_buffer, m_buffer + count);
        return traits_type::to_int_type(m_buffer[0]);
    }

private:
    int m_fd;
    char m_buffer[StreamLineSource::kChunkBytes]{};
};

// A stream of its own over DescriptorBuffer, for StreamLineSource to take over.
class DescriptorStream final : public std::istream {
public:
    explicit DescriptorStream(const std::string& path) : std::istream(nullptr), m_buffer(path)
    {
        rdbuf(&m_buffer);
    }

private:
    DescriptorBuffer m_buffer;
};

} // namespace

PageHost::PageHost(PageRequest request) : m_request(std::move(request)) {}

std::string PageHost::CountFieldText()
{
    return m_request.countText;
}

void PageHost::FocusCountField()
{
    m_steps.push_back({PageStep::Kind::FocusCountField, {}});
}

void PageHost::ShowMessage(const std::string& text)
{
    m_steps.push_back({PageStep::Kind::ShowMessage, text});
}

std::optional<std::string> PageHost::ChooseDataFile()
{
    if (!m_request.file) {
        // The browser's chooser opens only from the page; the run goes on once it has a file.
        m_steps.push_back({PageStep::Kind::ChooseDataFile, {}});
    }
    return m_request.file;
}

bool PageHost::FileExists(const std::string& file)
{
    std::error_code error;
    return std::filesystem::exists(PathFromUtf8(file), error);
}

OpenedLines PageHost::OpenTextLines(const std::string& file)
{
    // The desktop's checks and words first: a dropped folder is refused as a folder.
    OpenedLines opened = OpenDataFile(file);
    if (std::holds_alternative<FileProblem>(opened)) {
        return opened;
    }
    return std::make_unique<StreamLineSource>(std::make_unique<DescriptorStream>(file));
}

std::string PageHost::ShortDateNow()
{
    return m_request.date;
}

std::string PageHost::ShortTimeNow()
{
    return m_request.time;
}

std::string PageHost::ResultsText()
{
    return m_request.results;
}

void PageHost::SetResultsText(const std::string& text)
{
    m_request.results = text;
    m_steps.push_back({PageStep::Kind::SetResultsText, text});
}

void PageHost::ShowResults()
{
    m_steps.push_back({PageStep::Kind::ShowResults, {}});
}

void PageHost::SetResultsBold(int start, int length)
{
    m_steps.push_back({PageStep::Kind::SetResultsBold, {}, start, length});
}

std::vector<PageStep> RunFromPage(PageRequest request)
{
    PageHost host(std::move(request));
    RunAndReport(host);
    return host.Steps();
}

} // namespace selvane::web

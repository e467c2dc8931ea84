#include "tests/support/PipeWriter.h"

#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace selvane::test {

namespace {

void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

} // namespace

PipeWriter::PipeWriter(std::string path, std::string bytes) : m_path(std::move(path))
{
    EXPECT_EQ(::mkfifo(m_path.c_str(), 0600), 0) << "no named pipe at " << m_path;
    m_writer = std::thread([path = m_path, bytes = std::move(bytes)] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd >= 0) {
            WriteAll(fd, bytes);
            ::close(fd);
        }
    });
}

PipeWriter::~PipeWriter()
{
    // Lets a writer still waiting for its reader go; a writer that is done never notices.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    m_writer.join();
    if (fd >= 0) {
        ::close(fd);
    }
}

FilledPipe::FilledPipe(const std::string& bytes)
{
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe(ends), 0);
    // Small enough for the pipe's buffer, so writing does not wait for a reader.
    EXPECT_LT(bytes.size(), 4096u);
    WriteAll(ends[1], bytes);
    ::close(ends[1]);
    m_readEnd = ends[0];
    m_path = "/dev/fd/" + std::to_string(m_readEnd);
}

FilledPipe::~FilledPipe()
{
    if (m_readEnd >= 0) {
        ::close(m_readEnd);
    }
}

} // namespace selvane::test

#endif

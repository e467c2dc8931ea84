#pragma once

#ifndef _WIN32

#include <string>
#include <thread>

namespace selvane::test {

// A named pipe that a writer fills with `bytes` once a reader opens it, as a program
// feeding another does. A reader that never came does not hang the test: the end
// opens the pipe itself to let the writer go.
class PipeWriter {
public:
    PipeWriter(std::string path, std::string bytes);
    ~PipeWriter();
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::thread m_writer;
};

// The /dev/fd name of the read end of an anonymous pipe that already holds `bytes` and
// whose write end is closed: what a shell's process substitution hands over. The read
// end stays open for the life of this object.
class FilledPipe {
public:
    explicit FilledPipe(const std::string& bytes);
    ~FilledPipe();
    FilledPipe(const FilledPipe&) = delete;
    FilledPipe& operator=(const FilledPipe&) = delete;

    const std::string& Path() const { return m_path; }

private:
    int m_readEnd = -1;
    std::string m_path;
};

} // namespace selvane::test

#endif

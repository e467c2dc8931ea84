#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>

namespace selvane::web {

// One of the chosen files as a stream, read from the page a slice at a time: the module waits for
// each slice while the page reads it with Blob.slice().arrayBuffer(). A worker cannot read a File
// by itself in every engine (WebKit refuses it on a file: page); the page always can. Only the
// slices that a reader asks for are read, so a reader that stops early never costs the rest of
// a large file, and only one slice is held at a time.
class PageFileBuffer final : public std::streambuf {
public:
    // Large enough that a big file takes few round trips to the page, small enough to hold.
    static constexpr int kSliceBytes = 1024 * 1024;

    // `source`: the file's place among those the page's request gave, from 0.
    explicit PageFileBuffer(int source = 0) : m_source(source) {}
    PageFileBuffer(const PageFileBuffer&) = delete;
    PageFileBuffer& operator=(const PageFileBuffer&) = delete;

protected:
    int_type underflow() override;
    // Back within the slice held, as after a look at a file's head; nowhere else.
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    int m_source;
    std::uint64_t m_offset = 0; // of the next slice in the file
    std::unique_ptr<char[]> m_slice = std::make_unique<char[]>(kSliceBytes);
};

// A stream of its own over PageFileBuffer, for StreamLineSource to take over.
class PageFileStream final : public std::istream {
public:
    explicit PageFileStream(int source = 0) : std::istream(nullptr), m_buffer(source)
    {
        rdbuf(&m_buffer);
    }

private:
    PageFileBuffer m_buffer;
};

} // namespace selvane::web

#pragma once

#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace selvane::test {

// Hands out its text, then fails as a vanished disk or a broken connection does: the
// next read throws, which the stream reading from it turns into its bad state.
class FailingAfterText final : public std::streambuf {
public:
    explicit FailingAfterText(std::string text) : m_text(std::move(text)) {}

protected:
    int_type underflow() override;

private:
    std::string m_text;
    bool m_given = false;
};

// A stream of its own over FailingAfterText, for a reader that takes its stream over.
class FailingStream final : public std::istream {
public:
    explicit FailingStream(std::string text) : std::istream(nullptr), m_buffer(std::move(text))
    {
        rdbuf(&m_buffer);
    }

private:
    FailingAfterText m_buffer;
};

} // namespace selvane::test

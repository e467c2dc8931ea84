#pragma once

#include <streambuf>
#include <string>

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

} // namespace selvane::test

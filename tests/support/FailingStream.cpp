/*
 * Serves the whole text as one buffer on the first underflow, then throws std::ios_base::failure
 * on any later underflow, or at once when the text is empty.
 */
#include "tests/support/FailingStream.h"

#include <ios>

namespace selvane::test {

FailingAfterText::int_type FailingAfterText::underflow()
{
    if (m_given || m_text.empty()) {
        throw std::ios_base::failure("device gone");
    }
    m_given = true;
    setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    return traits_type::to_int_type(m_text.front());
}

} // namespace selvane::test

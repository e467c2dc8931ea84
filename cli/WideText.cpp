/*
 * Converts a null-terminated UTF-16 string to UTF-8 with two WideCharToMultiByte calls.
 */
#include "cli/WideText.h"

#include "cli/WindowsApi.h"

namespace selvane::cli {

std::string Utf8FromWide(const wchar_t* text)
{
    if (text == nullptr) {
        return {};
    }
    // A length of -1 counts the terminator, so the empty text gives 1 and failure 0.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size - 1));
    return utf8;
}

} // namespace selvane::cli

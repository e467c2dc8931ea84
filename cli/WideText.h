#pragma once

#include <string>

namespace selvane::cli {

// Windows' UTF-16 text as UTF-8; a null or empty text gives the empty text.
std::string Utf8FromWide(const wchar_t* text);

} // namespace selvane::cli

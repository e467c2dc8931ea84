#pragma once

// Written from the encoding's table, sharing no code with the analysis library; header
// only, so that the fuzz targets use it as well.

#include <cstddef>
#include <string_view>

namespace selvane::test {

// Whether `text` is well-formed UTF-8: shortest forms only, no surrogates, nothing
// above U+10FFFF.
inline bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&text](std::size_t at) {
            return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
        };
        const unsigned lead = byte(i);
        const auto continuation = [&byte](std::size_t at, unsigned low, unsigned high) {
            return byte(at) >= low && byte(at) <= high;
        };
        if (lead < 0x80) {
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1, 0x80, 0xBF)) {
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF &&
                   continuation(i + 1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                   continuation(i + 2, 0x80, 0xBF)) {
            i += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4 &&
                   continuation(i + 1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                   continuation(i + 2, 0x80, 0xBF) && continuation(i + 3, 0x80, 0xBF)) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace selvane::test

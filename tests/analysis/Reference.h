#pragma once

// References that share no code with the analysis library: the C library's strtod and
// snprintf, which round correctly. The UTF-8 check is tests/support/ValidUtf8.h.
// Used by the tests and the fuzz targets alike.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace selvane::test {

// std::bit_cast, which the C++ library of the WebAssembly build lacks.
template <class To, class From> To BitCast(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The longest prefix of `text` of the form [+-]digits[.digits]; empty when there is none.
inline std::string_view DecimalPrefix(std::string_view text)
{
    const auto digitsFrom = [text](std::size_t pos) {
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ++pos;
        }
        return pos;
    };
    const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    std::size_t end = digitsFrom(start);
    if (end == start) {
        return {};
    }
    if (end + 1 < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = digitsFrom(end + 1);
        if (fractionEnd > end + 1) {
            end = fractionEnd;
        }
    }
    return text.substr(0, end);
}

// The correctly rounded value of the number `text` starts with, 0 when none; a value
// beyond the range of a double is held at the largest finite one. strtod gets only
// the scanned prefix, so its wider grammar (blanks, exponents, "inf", hex) never
// applies. The process runs in the "C" locale, whose decimal point is ".".
inline double ReferenceDecimal(std::string_view text)
{
    const std::string number(DecimalPrefix(text));
    if (number.empty()) {
        return 0.0;
    }
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) {
        return std::signbit(value) ? -DBL_MAX : DBL_MAX;
    }
    return value;
}

struct PatternShape {
    std::string_view pattern;
    int decimals;         // places after the point
    int requiredDecimals; // "0" places after the point
    bool plus;            // leading "+"
};

// The report's four digit patterns.
inline constexpr PatternShape kPatterns[] = {
    {"+########0.0###", 4, 1, true},
    {"#######0.00##", 4, 2, false},
    {"0.00##", 4, 2, false},
    {"#####0.0#", 2, 1, false},
};

// What a pattern prints for a finite `value`: snprintf rounds the exact binary value;
// then "#" places drop trailing zeros, and only a value that prints nonzero gets "-".
inline std::string ReferenceFormat(double value, const PatternShape& shape)
{
    char buffer[400];
    const int length =
        std::snprintf(buffer, sizeof buffer, "%.*f", shape.decimals, std::fabs(value));
    std::string digits(buffer, static_cast<std::size_t>(length));
    const std::size_t minimum =
        digits.find('.') + 1 + static_cast<std::size_t>(shape.requiredDecimals);
    while (digits.size() > minimum && digits.back() == '0') {
        digits.pop_back();
    }
    if (std::signbit(value) && digits.find_first_of("123456789") != std::string::npos) {
        return "-" + digits;
    }
    return shape.plus ? "+" + digits : digits;
}

// The number of code points in well-formed UTF-8.
inline std::size_t CodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

} // namespace selvane::test

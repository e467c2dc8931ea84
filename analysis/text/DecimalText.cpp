#include "analysis/text/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#ifndef __cpp_lib_to_chars
#include <cstdio>
#include <cstdlib>
#include <fast_float/fast_float.h>
#endif

namespace selvane {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The shape DecimalValue reads: [+-](digits[.[digits]] | .digits)[(e|E)[+-]digits].
// Gives where the digits start (after any sign), or nothing when `text` has another shape.
std::optional<std::size_t> DecimalShape(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    const std::size_t start = pos;
    std::size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        const std::size_t exponentStart = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
        }
        if (pos == exponentStart) {
            return std::nullopt;
        }
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    return start;
}

// Whole numbers below 10,000, such as counts of parameters, written as their digits, which is
// what the shortest form is for them (the exponent form, "1e+04", is never shorter) and costs a
// fraction of the search for it. Nothing for any other value.
std::optional<int> SmallWhole(double value)
{
    if (!(std::fabs(value) < 10000.0)) {
        return std::nullopt;
    }
    const int whole = static_cast<int>(value);
    if (whole != value || (whole == 0 && std::signbit(value))) {
        return std::nullopt;
    }
    return whole;
}

#ifdef __cpp_lib_to_chars
// Whether a number of DecimalShape that a double cannot hold is too large rather than too
// small: where its first nonzero digit stands, counted from the point, plus its exponent.
// Only from_chars needs to be told; fast_float answers infinity or zero itself.
bool BeyondLargest(std::string_view unsignedText)
{
    const std::size_t exponentAt = unsignedText.find_first_of("eE");
    const std::string_view mantissa = unsignedText.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = unsignedText.substr(exponentAt + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '+' || digits.front() == '-') {
            digits.remove_prefix(1);
        }
        // Beyond this many digits the exponent alone decides; from_chars saturates too.
        constexpr long long kHuge = 1'000'000'000;
        for (const char c : digits) {
            exponent = std::min(kHuge, exponent * 10 + (c - '0'));
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return false;
    }
    const long long position = first < point ? static_cast<long long>(point - first)
                                             : -static_cast<long long>(first - point - 1);
    return position + exponent > 0;
}

// The value of the sign-free `unsignedText` of DecimalShape; nothing beyond the largest double.
std::optional<double> UnsignedValue(std::string_view unsignedText)
{
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return BeyondLargest(unsignedText) ? std::nullopt : std::optional(0.0);
    }
    if (ec != std::errc() || ptr != unsignedText.data() + unsignedText.size()) {
        return std::nullopt;
    }
    return value;
}
#else
std::optional<double> UnsignedValue(std::string_view unsignedText)
{
    // fast_float gives infinity past the largest double and rounds what is too small to 0.
    double value = 0.0;
    const auto result = fast_float::from_chars(unsignedText.data(),
                                               unsignedText.data() + unsignedText.size(), value);
    if (result.ec != std::errc() || result.ptr != unsignedText.data() + unsignedText.size() ||
        std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}
#endif

} // namespace

std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::optional<double> DecimalValue(std::string_view text)
{
    // The sign apart, as from_chars takes no plus sign.
    const std::optional<std::size_t> start = DecimalShape(text);
    if (!start) {
        return std::nullopt;
    }
    const std::optional<double> value = UnsignedValue(text.substr(*start));
    if (!value) {
        return std::nullopt;
    }
    return text.front() == '-' ? -*value : *value;
}

std::optional<double> DecimalValueEitherMark(std::string_view text)
{
    if (text.find(',') == std::string_view::npos || text.find('.') != std::string_view::npos) {
        return DecimalValue(text);
    }
    std::string pointed(text);
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    return DecimalValue(pointed);
}

#ifdef __cpp_lib_to_chars

double UnsignedDecimalValue(std::string_view digits)
{
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too large needs a nonzero digit before the point; otherwise it was too small.
        const std::string_view whole = digits.substr(0, digits.find('.'));
        const bool large = whole.find_first_not_of('0') != std::string_view::npos;
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return ec == std::errc() ? value : 0.0;
}

std::string FixedDecimal(double magnitude, int decimals)
{
    // Room for the 309 integer digits of the largest double and the decimals.
    char buffer[400];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::fixed, decimals);
    return {buffer, printed.ptr};
}

char* WriteShortestDecimal(char* out, double value)
{
    if (const std::optional<int> whole = SmallWhole(value)) {
        return std::to_chars(out, out + kShortestDecimalMax, *whole).ptr;
    }
    return std::to_chars(out, out + kShortestDecimalMax, value).ptr;
}

std::string ShortestDecimal(double value)
{
    char buffer[kShortestDecimalMax];
    return {buffer, WriteShortestDecimal(buffer, value)};
}

std::string ScientificDecimal(double value, int significant)
{
    char buffer[40];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, significant - 1);
    return {buffer, printed.ptr};
}

#else

double UnsignedDecimalValue(std::string_view digits)
{
    // fast_float gives infinity past the largest double and rounds what is too small to 0.
    double value = 0.0;
    const auto result = fast_float::from_chars(digits.data(), digits.data() + digits.size(), value,
                                               fast_float::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0;
}

std::string FixedDecimal(double magnitude, int decimals)
{
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    std::string text(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    // A locale other than "C" may have written another decimal point; only "." is ours.
    const std::size_t point = text.find_first_not_of("0123456789");
    if (point != std::string::npos) {
        const std::size_t fraction = text.find_first_of("0123456789", point);
        text.replace(point, fraction - point, ".");
    }
    return text;
}

std::string ScientificDecimal(double value, int significant)
{
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
    std::string text(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    // A locale other than "C" may have written another decimal point; only "." is ours.
    if (text.size() > 2 && !IsDigit(text[text.front() == '-' ? 2 : 1]) && significant > 1) {
        text[text.front() == '-' ? 2 : 1] = '.';
    }
    return text;
}

std::string ShortestDecimal(double value)
{
    // The fewest significant digits that read back as `value`, as to_chars finds them.
    char buffer[40];
    int precision = 1;
    for (; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    const std::string scientific(buffer);
    // The digits and the exponent of "-d.ddde+XX".
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (IsDigit(scientific[i])) {
            digits += scientific[i];
        }
    }
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    // The same digits in plain notation; to_chars takes it when it is not longer.
    std::string plain = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        plain += "0.";
        plain.append(static_cast<std::size_t>(-exponent - 1), '0');
        plain += digits;
    } else if (exponent + 1 >= count) {
        // A whole number in plain notation shows all its digits, as to_chars writes it.
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
        plain += buffer;
    } else {
        plain += digits.substr(0, static_cast<std::size_t>(exponent + 1));
        plain += '.';
        plain += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    if (value == 0.0) {
        return negative ? "-0" : "0";
    }
    return plain.size() <= scientific.size() ? plain : scientific;
}

char* WriteShortestDecimal(char* out, double value)
{
    if (const std::optional<int> whole = SmallWhole(value)) {
        return std::to_chars(out, out + kShortestDecimalMax, *whole).ptr;
    }
    const std::string text = ShortestDecimal(value);
    return std::copy(text.begin(), text.end(), out);
}

#endif

} // namespace selvane

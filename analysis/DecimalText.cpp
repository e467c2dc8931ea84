#include "analysis/DecimalText.h"

#include <charconv>
#include <limits>
#include <system_error>

#ifndef __cpp_lib_to_chars
#include <cstdio>
#include <fast_float/fast_float.h>
#endif

namespace selvane {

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

#endif

} // namespace selvane

#pragma once

#include <string>
#include <string_view>

namespace selvane {

// Decimal text to double and back, both correctly rounded. The standard library's
// from_chars and to_chars do it where they are complete; where they are not (the
// C++ library of the WebAssembly build), fast_float reads and the C library's printf
// writes, with the same results to the bit.

// The value of `digits` (digits, optionally a point and more digits; no sign),
// correctly rounded; +infinity when it lies beyond the largest double.
double UnsignedDecimalValue(std::string_view digits);

// `magnitude` (finite, not negative) in fixed notation with exactly `decimals` places,
// rounded from its exact binary value, ties to even.
std::string FixedDecimal(double magnitude, int decimals);

} // namespace selvane

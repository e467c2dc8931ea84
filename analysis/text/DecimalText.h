#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The value of `text`, which must be a decimal number and nothing else: an optional
// sign, digits with an optional point (".5" and "5." too) and an optional exponent
// ("1.5e+03"), correctly rounded. Nothing for anything else, "inf" and "nan" included,
// and for a number beyond the range of a double; a number too small for one reads as 0.
std::optional<double> DecimalValue(std::string_view text);

// DecimalValue of `text` written with a decimal point or, where it has no point, a decimal
// comma, as in much of Europe: "170,43" is 170.43.
std::optional<double> DecimalValueEitherMark(std::string_view text);

// `value` (finite) in exponent form with `significant` digits, as printf's "%.*e" writes
// it: "3.2e+05", "1.0e-04".
std::string ScientificDecimal(double value, int significant);

// The shortest decimal text that reads back as exactly `value` (finite), in plain or
// exponent form, whichever is shorter: "0.1", "1e+300", "-2.5".
std::string ShortestDecimal(double value);

// The bits of `value`, to compare doubles bit for bit: -0 apart from 0, as ShortestDecimal
// writes them. (The WebAssembly build's standard library has no std::bit_cast.)
std::uint64_t BitsOf(double value);

// The most characters ShortestDecimal writes, as in "-2.2250738585072014e-308".
constexpr std::size_t kShortestDecimalMax = 24;

// ShortestDecimal(value) written at `out`, which has room for kShortestDecimalMax
// characters, with no string of its own (the records write a million numbers); gives the end.
char* WriteShortestDecimal(char* out, double value);

} // namespace selvane

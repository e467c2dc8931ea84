// FormatNumber on arbitrary doubles and the report's four patterns. Input: one byte
// for the pattern, then up to two doubles (a second one checks the order of prints).

#include "analysis/run/Report.h"
#include "fuzz/FuzzCheck.h"
#include "tests/analysis/Reference.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using selvane::fuzz::Require;
namespace test = selvane::test;

// Sign, integer digits without leading zeros, the point, and between the "0" places
// and all places of decimals, the last of the optional ones never a zero.
bool HasShape(const std::string& text, const test::PatternShape& shape)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    const std::size_t intStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
    }
    const std::size_t intDigits = pos - intStart;
    if (intDigits == 0 || (intDigits > 1 && text[intStart] == '0')) {
        return false;
    }
    if (pos >= text.size() || text[pos] != '.') {
        return false;
    }
    const std::size_t fracStart = ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ++pos;
    }
    const auto fracDigits = static_cast<int>(pos - fracStart);
    return pos == text.size() && fracDigits >= shape.requiredDecimals &&
           fracDigits <= shape.decimals &&
           (fracDigits == shape.requiredDecimals || text.back() != '0');
}

void CheckOne(double value, const test::PatternShape& shape)
{
    const std::string text = selvane::FormatNumber(value, shape.pattern);
    Require(text.find("nan") == std::string::npos, "never nan for a number");
    if (std::isinf(value)) {
        return; // the report never prints an infinity through a pattern
    }
    Require(HasShape(text, shape), "the text has the pattern's shape");
    Require(text.front() == '+' ? shape.plus : true, "only the BIC pattern prints a plus");
    Require(text == test::ReferenceFormat(value, shape), "the text rounds the exact value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + sizeof(double)) {
        return 0;
    }
    const test::PatternShape& shape = test::kPatterns[data[0] % 4];
    double first = 0.0;
    std::memcpy(&first, data + 1, sizeof first);
    // NaN never reaches a pattern: the statistics keep it out, and the whole-run
    // target checks every report for it.
    if (std::isnan(first)) {
        return 0;
    }
    CheckOne(first, shape);

    double second = 0.0;
    if (size < 1 + 2 * sizeof(double)) {
        return 0;
    }
    std::memcpy(&second, data + 1 + sizeof first, sizeof second);
    if (!std::isfinite(first) || !std::isfinite(second)) {
        return 0;
    }
    CheckOne(second, shape);
    // A larger value never prints as a smaller one.
    const double low = std::fmin(first, second);
    const double high = std::fmax(first, second);
    Require(test::ReferenceDecimal(selvane::FormatNumber(low, shape.pattern)) <=
                test::ReferenceDecimal(selvane::FormatNumber(high, shape.pattern)),
            "prints keep the order of their values");
    return 0;
}

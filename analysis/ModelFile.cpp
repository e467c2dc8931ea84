#include "analysis/ModelFile.h"

#include "analysis/Utf8.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace selvane {

namespace {

constexpr std::size_t kNameLength = 8;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c)
{
    return c == '\t' || c == ',';
}

std::size_t SkipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

} // namespace

std::vector<ModelRecord> ReadModelFile(LineSource& lines, int count)
{
    std::vector<ModelRecord> records;
    records.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int k = 0; k < count; ++k) {
        const std::string line = lines.NextLine();
        const std::string_view text = line;
        // A tab and a comma separate fields alike; only the first two fields count.
        std::string_view name = text;
        std::string_view bic;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsSeparator(text[i])) {
                name = text.substr(0, i);
                bic = text.substr(i + 1);
                for (std::size_t j = 0; j < bic.size(); ++j) {
                    if (IsSeparator(bic[j])) {
                        bic = bic.substr(0, j);
                        break;
                    }
                }
                break;
            }
        }
        records.push_back({std::string(FirstCodePoints(name, kNameLength)), LeadingNumber(bic)});
    }
    return records;
}

double LeadingNumber(std::string_view text)
{
    // Only [+-]digits[.digits] is read: no blanks before it, no leading point, no
    // exponent, no "inf" or "nan", so no text can give anything but a finite number.
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t intStart = pos;
    pos = SkipDigits(text, pos);
    const std::size_t intEnd = pos;
    if (intEnd == intStart) {
        return 0.0;
    }
    if (pos + 1 < text.size() && text[pos] == '.' && IsDigit(text[pos + 1])) {
        pos = SkipDigits(text, pos + 1);
    }

    // from_chars takes no "+", and the sign is applied below anyway.
    const char* first = text.data() + intStart;
    const char* last = text.data() + pos;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too large needs a nonzero integer digit; otherwise the number was too
        // small. Clamping keeps infinities and NaN out of every later step.
        bool large = false;
        for (std::size_t i = intStart; i < intEnd; ++i) {
            large = large || text[i] != '0';
        }
        value = large ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc() || ptr != last) {
        return 0.0; // not reachable for the scanned form; never fail
    }
    return negative ? -value : value;
}

} // namespace selvane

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
        const ModelLineFields fields = SplitModelLine(line);
        records.push_back(RecordFromFields(fields.name, fields.bic));
    }
    return records;
}

ModelLineFields SplitModelLine(std::string_view line)
{
    // A tab and a comma separate fields alike; only the first two fields count.
    const std::size_t first = line.find_first_of("\t,");
    if (first == std::string_view::npos) {
        return {line, {}};
    }
    const std::string_view rest = line.substr(first + 1);
    return {line.substr(0, first), rest.substr(0, rest.find_first_of("\t,"))};
}

ModelRecord RecordFromFields(std::string_view name, std::string_view bic)
{
    return {std::string(FirstCodePoints(name, kNameLength)), LeadingNumber(bic)};
}

std::size_t LeadingNumberLength(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    const std::size_t intStart = pos;
    pos = SkipDigits(text, pos);
    if (pos == intStart) {
        return 0;
    }
    if (pos + 1 < text.size() && text[pos] == '.' && IsDigit(text[pos + 1])) {
        pos = SkipDigits(text, pos + 1);
    }
    return pos;
}

double LeadingNumber(std::string_view text)
{
    // Only [+-]digits[.digits] is read: no blanks before it, no leading point, no
    // exponent, no "inf" or "nan", so no text can give anything but a finite number.
    const std::size_t pos = LeadingNumberLength(text);
    if (pos == 0) {
        return 0.0;
    }
    const std::size_t intStart = text[0] == '+' || text[0] == '-' ? 1 : 0;
    const bool negative = text[0] == '-';
    const std::size_t intEnd = SkipDigits(text, intStart);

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

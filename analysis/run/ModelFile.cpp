#include "analysis/run/ModelFile.h"

#include "analysis/text/DecimalText.h"
#include "analysis/text/Utf8.h"

#include <limits>

namespace selvane {

namespace {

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
    return {std::string(FirstCodePoints(name, kRecordNameLength)), LeadingNumber(bic)};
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
    const bool negative = text[0] == '-';
    const std::size_t signLength = negative || text[0] == '+' ? 1 : 0;
    double value = UnsignedDecimalValue(text.substr(signLength, pos - signLength));
    // Holding the largest double keeps infinities and NaN out of every later step.
    if (value > std::numeric_limits<double>::max()) {
        value = std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

} // namespace selvane

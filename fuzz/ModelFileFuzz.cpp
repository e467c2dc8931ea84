// The reader and LeadingNumber on arbitrary bytes: the first byte chooses N (1..99),
// the rest is the file.

#include "analysis/run/ModelFile.h"
#include "analysis/text/TextLines.h"
#include "fuzz/FuzzCheck.h"
#include "tests/analysis/Reference.h"
#include "tests/support/ValidUtf8.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using selvane::fuzz::Require;
namespace test = selvane::test;

// The file's first `count` lines as the reader must see them, split without the line
// source: a leading byte-order mark dropped, CR LF, LF and CR ending lines, each line
// cut to the head the source keeps, empty lines past the end.
std::vector<std::string_view> ExpectedLines(std::string_view bytes, int count)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (static_cast<int>(lines.size()) < count) {
        if (pos >= bytes.size()) {
            lines.emplace_back();
            continue;
        }
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        const std::string_view line = bytes.substr(pos, end - pos);
        lines.push_back(line.substr(0, selvane::StreamLineSource::kLineHeadBytes));
        pos = end + 1;
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') {
            ++pos;
        }
    }
    return lines;
}

// Field `index` (0 or 1) of a line whose tabs and commas both separate fields.
std::string_view Field(std::string_view line, int index)
{
    for (int i = 0; i < index; ++i) {
        const std::size_t cut = line.find_first_of("\t,");
        if (cut == std::string_view::npos) {
            return {};
        }
        line.remove_prefix(cut + 1);
    }
    return line.substr(0, line.find_first_of("\t,"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const int count = 1 + data[0] % 99;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // LeadingNumber on the whole text, whatever it holds.
    const double whole = selvane::LeadingNumber(bytes);
    Require(whole == test::ReferenceDecimal(bytes), "LeadingNumber is correctly rounded");

    std::istringstream in(bytes);
    selvane::StreamLineSource lines(in);
    const std::vector<selvane::ModelRecord> records = selvane::ReadModelFile(lines, count);
    Require(static_cast<int>(records.size()) == count, "exactly N records");
    Require(!lines.ReadFailed(), "an in-memory file reads without error");

    const std::vector<std::string_view> expected = ExpectedLines(bytes, count);
    for (int k = 0; k < count; ++k) {
        const selvane::ModelRecord& record = records[static_cast<std::size_t>(k)];
        const std::string_view line = expected[static_cast<std::size_t>(k)];
        Require(test::IsValidUtf8(record.name), "the name is valid UTF-8");
        Require(test::CodePoints(record.name) <= 8, "the name has at most 8 characters");
        const std::string_view name = Field(line, 0);
        if (test::IsValidUtf8(name)) {
            Require(std::string_view(name).starts_with(record.name) &&
                        test::CodePoints(record.name) ==
                            std::min<std::size_t>(test::CodePoints(name), 8),
                    "a valid name keeps its first 8 characters");
        }
        Require(record.bic == test::ReferenceDecimal(Field(line, 1)),
                "the BIC is the correctly rounded number its field starts with");
    }
    return 0;
}

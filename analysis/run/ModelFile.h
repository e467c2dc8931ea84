#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace selvane {

// The characters of a name that a record keeps: the report's layout has room for no more.
inline constexpr std::size_t kRecordNameLength = 8;

// One candidate model; its position in the run is its identity.
struct ModelRecord {
    std::string name; // UTF-8, at most 8 characters
    double bic = 0.0;

    friend bool operator==(const ModelRecord&, const ModelRecord&) = default;
};

// Hands out the lines of a data file one by one, without their line ends.
// Past the end of the file it hands out empty lines; it never fails there.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::string NextLine() = 0;
    // True once reading stopped on an input error rather than at the end of the data;
    // the lines handed out until then are all that could be read.
    virtual bool ReadFailed() const { return false; }
};

// Reads exactly `count` records, one per line, making exactly `count` requests.
// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
std::vector<ModelRecord> ReadModelFile(LineSource& lines, int count);

// The two fields of a data line that a record comes from, cut as ReadModelFile cuts
// them: at the first and second tab or comma.
struct ModelLineFields {
    std::string_view name;
    std::string_view bic;
};
ModelLineFields SplitModelLine(std::string_view line);

// The record of a line's two fields: the first 8 characters of the name and the
// leading number of the BIC field.
ModelRecord RecordFromFields(std::string_view name, std::string_view bic);

// The value of the decimal number ([+-]digits[.digits]) at the start of `text`,
// correctly rounded; 0 when the text does not start with one. Never fails:
// a number beyond the range of a double is held at the largest finite double.
double LeadingNumber(std::string_view text);

// The length of the number that LeadingNumber reads at the start of `text`; 0 when
// the text does not start with one.
std::size_t LeadingNumberLength(std::string_view text);

} // namespace selvane

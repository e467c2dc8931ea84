#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace selvane::test {

// A folder of data files that is removed with the fixture.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes `bytes` unchanged and returns the file's path as UTF-8.
    std::string Write(const std::string& name, std::string_view bytes) const;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Records of an RFC 4180 text: fields split at commas outside quotes, quoted fields
// unquoted, records ended by CR LF. Fails the current test on anything else.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

// A JSON value as far as the records need: text, number or null.
using JsonScalar = std::variant<std::string, double, std::nullptr_t>;
using JsonObject = std::map<std::string, JsonScalar>;

// A JSON array of flat objects, checked strictly (escapes, commas, nothing after it).
// Fails the current test and gives what was read so far on anything else.
std::vector<JsonObject> ParseJsonRecords(std::string_view text);

// The double that a shortest round-trip text stands for; fails the test otherwise.
double ParseDouble(std::string_view text);

} // namespace selvane::test

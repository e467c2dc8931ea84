#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace selvane::test {

// Records of an RFC 4180 text: fields split at commas outside quotes, quoted fields
// unquoted, records ended by CR LF. Fails the current test on anything else.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

// The JSON value of `text`, strictly read (nothing may follow it); fails the current
// test and gives null when it is not JSON.
nlohmann::json ParseJson(const std::string& text);

// The double that a shortest round-trip text stands for; fails the test otherwise.
double ParseDouble(std::string_view text);

} // namespace selvane::test

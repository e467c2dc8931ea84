#pragma once

#include <filesystem>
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

// A finished process: its exit status (-1 when it did not exit) and what it wrote to
// its standard output and error.
struct Process {
    int status = -1;
    std::string out;
    std::string err;
};

// The bytes of `file` unchanged; fails the current test when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

// `text` as one argument of a command line: in double quotes on Windows, in the POSIX
// shell's single quotes elsewhere.
std::string Quote(const std::string& text);

#ifndef _WIN32
// Runs `command` by the shell, its standard output and error going to the files
// "stdout" and "stderr" in `folder`.
Process RunShell(const std::string& command, const std::filesystem::path& folder);
#endif

} // namespace selvane::test

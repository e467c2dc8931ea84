/*
 * Helpers for command-line tests. Parsers turn output text into CSV records, JSON or a double, and
 * they report bad input as a test failure instead of throwing. Alongside them are a reader of a
 * file's raw bytes and, on POSIX, a shell runner that captures the exit status, standard output
 * and standard error.
 */
#include "tests/cli/CliTestSupport.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <system_error>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace selvane::test {

// Each record must end with CR LF, including the last one. Inside quotes, a doubled quote stands
// for one quote. On an unclosed quote or a missing CR LF, parsing stops and returns the records
// completed so far.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    ADD_FAILURE() << "unclosed quote";
                    return records;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            // An unquoted field ends at a comma or a line-end byte. A field right after a trailing
            // comma is therefore empty.
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') {
                    ADD_FAILURE() << "quote inside an unquoted field at " << i;
                }
                field += text[i++];
            }
        }
        record.push_back(std::move(field));
        field.clear();
        // A comma starts the next field of the same record.
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        // At the end of the text substr gives "", so text that does not finish with CR LF is
        // reported.
        if (text.substr(i, 2) != "\r\n") {
            ADD_FAILURE() << "record not ended by CR LF at " << i;
            return records;
        }
        i += 2;
        records.push_back(std::move(record));
        record.clear();
    }
    return records;
}

nlohmann::json ParseJson(const std::string& text)
{
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        ADD_FAILURE() << "not JSON: " << error.what();
        // Returns a null value after the failure, so the caller can go on.
        return nullptr;
    }
}

double ParseDouble(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "1.5x" is reported as not a number.
    if (error != std::errc() || end != text.data() + text.size()) {
        ADD_FAILURE() << "not a number: '" << text << "'";
    }
    return value;
}

std::string FileBytes(const std::filesystem::path& file)
{
    // Binary mode keeps CR LF exactly as written.
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << file;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quote(const std::string& text)
{
#ifdef _WIN32
    return "\"" + text + "\"";
#else
    // Wraps the text in single quotes and writes each ' as '\'', which closes the quote, adds an
    // escaped quote and reopens it. So it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
#endif
}

#ifndef _WIN32
Process RunShell(const std::string& command, const std::filesystem::path& folder)
{
    const auto out = folder / "stdout";
    const auto err = folder / "stderr";
    // The command's output goes to files named stdout and stderr in the folder, and both files are
    // read back after it ends.
    const std::string line = command + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int raw = std::system(line.c_str());
    // A command that did not exit normally, such as one killed by a signal, gives -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes(out), FileBytes(err)};
}
#endif

} // namespace selvane::test

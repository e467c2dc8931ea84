#pragma once

#include "analysis/reading/ModelTable.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>

namespace selvane::test {

// The text of a hand-written output of another program, under tests/fixtures/: "mplus/x.out".
inline std::string Fixture(const std::string& path)
{
    std::ifstream in(SELVANE_FIXTURE_DIR "/" + path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` with the first `from` made `to`: a fixture with one fault put in.
inline std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// That `table` holds no model and one problem, at `line` of `file`, whose words hold `part`.
inline void ExpectRefused(const ModelTable& table, std::string_view file, std::size_t line,
                          std::string_view part)
{
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_TRUE(table.models.empty());
    EXPECT_EQ(table.problems.front().file, file);
    EXPECT_EQ(table.problems.front().line, line);
    EXPECT_NE(table.problems.front().text.find(part), std::string::npos)
        << table.problems.front().text;
}

} // namespace selvane::test

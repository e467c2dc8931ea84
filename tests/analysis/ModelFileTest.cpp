/*
 * Fixes how ReadModelFile turns the first n lines of a LineSource into name and BIC records, and
 * how SplitModelLine cuts one line into its name and BIC fields. The cases cover LF, CR and CRLF
 * line ends; tabs and commas as separators; numbers cut short by what follows them; names kept to
 * eight characters counted as whole code points; a leading byte order mark; invalid UTF-8; and
 * files shorter or longer than n lines. CountingLines shows the reader asks its source for exactly
 * n lines.
 */
#include "analysis/run/ModelFile.h"

#include "tests/analysis/RowName.h"
#include "tests/support/FakeHost.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace selvane {
namespace {

using test::StringLines;

struct ReadCase {
    const char* name;
    std::string file;
    // The number of records asked for. The result always has this many, padded with empty names
    // and BIC 0.
    int count;
    std::vector<ModelRecord> expected;

    friend void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }
};

class ReadModelFileTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadModelFileTest, ReadsRecords)
{
    const auto lines = StringLines(GetParam().file);
    EXPECT_EQ(ReadModelFile(*lines, GetParam().count), GetParam().expected);
}

const std::vector<ModelRecord> kExample = {{"NCM", 67.82}, {"DUM", 74.15}, {"CXM", 72.03}};

// A BIC field is read up to the first character that cannot continue the number: "67,82" gives 67
// and "12abc" gives 12. "NCM 67.82" has no separator, so it is all name, kept to its first eight
// characters "NCM 67.8", with BIC 0. A blank line still counts toward n.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadModelFileTest,
    testing::Values(
        ReadCase{"tabs_and_lf", "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n", 3, kExample},
        ReadCase{"cr_lf_line_ends", "NCM\t67.82\r\nDUM\t74.15\r\nCXM\t72.03\r\n", 3, kExample},
        ReadCase{"cr_line_ends", "NCM\t67.82\rDUM\t74.15\rCXM\t72.03", 3, kExample},
        ReadCase{"commas_and_tabs_mixed", "NCM,67.82\nDUM\t74.15\nCXM,72.03", 3, kExample},
        ReadCase{"two_cr_are_two_line_ends", "A\t1\r\rB\t2", 3, {{"A", 1}, {"", 0}, {"B", 2}}},
        ReadCase{"lf_then_cr_are_two_line_ends", "A\t1\n\rB\t2", 3, {{"A", 1}, {"", 0}, {"B", 2}}},
        ReadCase{"two_tabs_leave_the_bic_empty", "NCM\t\t67.82\nB\t1", 2, {{"NCM", 0}, {"B", 1}}},
        ReadCase{"tab_before_the_name_moves_it_to_the_bic",
                 "\tNCM\t67.82\n\t12abc",
                 2,
                 {{"", 0}, {"", 12}}},
        ReadCase{"decimal_comma_cuts_the_number", "NCM\t67,82\nB\t1", 2, {{"NCM", 67}, {"B", 1}}},
        ReadCase{
            "third_column_is_ignored", "NCM\t67.82\t.86\nB\t1,9", 2, {{"NCM", 67.82}, {"B", 1}}},
        ReadCase{"header_line_is_a_model_with_bic_zero",
                 "Model\tBIC\nA\t5",
                 2,
                 {{"Model", 0}, {"A", 5}}},
        ReadCase{"blanks_stay_in_the_name_and_trail_the_value",
                 " NCM \t67.82  \nB\t1",
                 2,
                 {{" NCM ", 67.82}, {"B", 1}}},
        ReadCase{
            "line_without_separator_has_no_bic", "NCM 67.82\nB\t1", 2, {{"NCM 67.8", 0}, {"B", 1}}},
        ReadCase{"name_of_ten_letters_keeps_eight",
                 "ABCDEFGHIJ\t1\nABCDEFGH\t2",
                 2,
                 {{"ABCDEFGH", 1}, {"ABCDEFGH", 2}}},
        ReadCase{"nine_accented_letters_keep_eight_whole_letters",
                 "ÄÖÜÉÈÊËÏÎ\t1\nB\t2",
                 2,
                 {{"ÄÖÜÉÈÊËÏ", 1}, {"B", 2}}},
        ReadCase{"character_beyond_the_bmp_counts_as_one",
                 "😀ABCDEFGHI\t1\nB\t2",
                 2,
                 {{"😀ABCDEFG", 1}, {"B", 2}}},
        ReadCase{"byte_order_mark_at_the_start_is_skipped",
                 "\xEF\xBB\xBFNCM\t1\nB\t2",
                 2,
                 {{"NCM", 1}, {"B", 2}}},
        ReadCase{"byte_order_mark_later_is_a_character",
                 "A\t1\n\xEF\xBB\xBF"
                 "B\t2",
                 2,
                 {{"A", 1},
                  {"\xEF\xBB\xBF"
                   "B",
                   2}}},
        ReadCase{"invalid_utf8_becomes_replacement_character",
                 "N\xFFM\t1\nB\t2",
                 2,
                 {{"N\xEF\xBF\xBDM", 1}, {"B", 2}}},
        ReadCase{
            "blank_line_among_the_first_n", "A\t1\n\nB\t2\n", 3, {{"A", 1}, {"", 0}, {"B", 2}}},
        ReadCase{"missing_lines_give_empty_name_and_zero",
                 "NCM\t67.82\n",
                 3,
                 {{"NCM", 67.82}, {"", 0}, {"", 0}}},
        ReadCase{"empty_file", "", 2, {{"", 0}, {"", 0}}},
        ReadCase{
            "lines_after_n_are_ignored", "A\t1\nB\t2\nC\t3\n\xFF\xFE", 2, {{"A", 1}, {"B", 2}}}),
    test::RowName());

struct SplitCase {
    const char* name;
    std::string line;
    std::string modelName;
    std::string bic;

    friend void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }
};

class SplitModelLineTest : public testing::TestWithParam<SplitCase> {};

// The BIC field as the command line's --strict sees it: what follows its number counts there.
TEST_P(SplitModelLineTest, CutsAtTheFirstAndSecondTabOrComma)
{
    const ModelLineFields fields = SplitModelLine(GetParam().line);
    EXPECT_EQ(fields.name, GetParam().modelName);
    EXPECT_EQ(fields.bic, GetParam().bic);
}

// The BIC field ends at whichever tab or comma comes next, whatever the first separator was.
// Trailing blanks stay in it, so --strict can see them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitModelLineTest,
    testing::Values(SplitCase{"tabs", "A\t5\tx", "A", "5"}, SplitCase{"commas", "A,5,x", "A", "5"},
                    SplitCase{"tab_then_comma", "A\t5,x", "A", "5"},
                    SplitCase{"comma_then_tab", "A,5\tx", "A", "5"},
                    SplitCase{"blanks_stay_in_the_bic_field", "A,5 ", "A", "5 "},
                    SplitCase{"no_separator_no_bic_field", "A 5", "A 5", ""}),
    test::RowName());

// A source that never runs out and counts its calls, so reading past n would show as extra
// requests rather than as an end of input.
class CountingLines final : public LineSource {
public:
    int requests = 0;
    std::string NextLine() override
    {
        ++requests;
        return "M\t1";
    }
};

TEST(ReadModelFileTest, MakesExactlyNRequests)
{
    CountingLines lines;
    // Five records from five requests: the reader must not look ahead for a sixth line.
    EXPECT_EQ(ReadModelFile(lines, 5).size(), 5u);
    EXPECT_EQ(lines.requests, 5);
}

} // namespace
} // namespace selvane

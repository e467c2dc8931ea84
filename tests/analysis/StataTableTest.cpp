/*
 * Checks the reader of Stata's model-fit tables on whole logs and on tables built around single
 * rows. Each StataCase gives a log's text and then one of two outcomes: the models, BICs, row
 * lines and df, N and ll(model) columns it should yield, or the line and message fragment of the
 * problem that refuses it. Read wraps the text in a TextStream and a StreamLineSource before
 * calling ReadStataTable under the file name "ic.log", which every note and refusal is expected to
 * carry. The parameterized test takes the refusal path when a case lists no models and the reading
 * path otherwise. A last test checks that LooksLikeStataTable tells these logs from other
 * pipe-drawn tables.
 */
#include "analysis/reading/StataTable.h"

#include "analysis/text/TextLines.h"
#include "tests/analysis/OutputFixtures.h"
#include "tests/analysis/RowName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace selvane {
namespace {

// Fixtures are looked up under the stata directory of the test data, so each case names only the
// file.
std::string Fixture(const std::string& file)
{
    return test::Fixture("stata/" + file);
}

using test::Replaced;

// Reads through a line source as from a real stream, so the line of each row and problem counts
// the text's lines from 1.
ModelTable Read(std::string_view text, std::string_view file)
{
    TextStream in(text);
    StreamLineSource lines(in);
    return ReadStataTable(lines, file);
}

// The rules and header of `estat ic`, around `rows`.
std::string Table(const std::string& rows)
{
    return "-----------------------------------------------------------------------------\n"
           "       Model |          N   ll(null)  ll(model)      df        AIC        BIC\n"
           "-------------+---------------------------------------------------------------\n" +
           rows + "-----------------------------------------------------------------------------\n";
}

std::string WithoutClosingRule(const std::string& table)
{
    return table.substr(0, table.rfind(std::string(77, '-')));
}

// Each equal, NaN to NaN.
void ExpectColumn(const std::vector<double>& actual, const std::vector<double>& expected,
                  const char* what)
{
    // A size mismatch stops the check here, so the loop below never indexes past the end of
    // actual.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // NaN is unequal even to itself, so EXPECT_EQ would fail on two NaNs; an expected NaN is
        // matched with isnan instead.
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(actual[i])) << what << " " << i;
        } else {
            EXPECT_EQ(actual[i], expected[i]) << what << " " << i;
        }
    }
}

// One case of the suite, built with designated initializers so each case sets only what it uses;
// models, bics, lines, parameters, n and logLik hold one entry per model in table order, the last
// three matching the df, N and ll(model) columns.
struct StataCase {
    std::string name; // of the case
    std::string text;
    std::vector<std::string> models{}; // empty: a problem stops the table
    std::vector<double> bics{};
    // The text line of each model's row, counted from 1.
    std::vector<std::size_t> lines{};
    std::vector<double> parameters{};
    std::vector<double> n{};
    std::vector<double> logLik{};
    std::vector<NoteKind> notes{}; // the kinds of the notes that are not routine
    // problemLine and problemPart matter only when models is empty: the line of the refusal, 0
    // where no single line is to blame, and a fragment of its text, both handed to
    // test::ExpectRefused.
    std::size_t problemLine = 0;
    std::string problemPart{};
    // Lets gtest print a case by its name rather than dumping its fields.
    friend void PrintTo(const StataCase& row, std::ostream* out) { *out << row.name; }
};

class StataTableTest : public testing::TestWithParam<StataCase> {};

TEST_P(StataTableTest, ReadsTheModelsOrSaysWhyNot)
{
    const StataCase& c = GetParam();
    const ModelTable table = Read(c.text, "ic.log");
    // A refusal must also leave the parameter, sample-size and log-likelihood columns empty, so a
    // refused table carries no half-read columns.
    if (c.models.empty()) {
        test::ExpectRefused(table, "ic.log", c.problemLine, c.problemPart);
        EXPECT_TRUE(table.parameters.empty() && table.sampleSizes.empty() &&
                    table.logLikelihoods.empty());
        return;
    }
    // On the reading path any problem fails the case, each reported with its line and text.
    for (const ReadProblem& problem : table.problems) {
        ADD_FAILURE() << "line " << problem.line << ": " << problem.text;
    }
    std::vector<std::string> models;
    std::vector<double> bics;
    std::vector<std::size_t> lines;
    // Name, BIC and line go into parallel vectors, so a failing EXPECT_EQ shows the whole column
    // at once.
    for (const ModelRow& model : table.models) {
        models.push_back(model.name);
        bics.push_back(model.bic);
        lines.push_back(model.line);
    }
    EXPECT_EQ(models, c.models);
    EXPECT_EQ(bics, c.bics);
    EXPECT_EQ(lines, c.lines);
    // source names the kind of input, and is the same in every case that reads.
    EXPECT_EQ(table.source, "a Stata table");
    ExpectColumn(table.parameters, c.parameters, "df");
    ExpectColumn(table.sampleSizes, c.n, "N");
    ExpectColumn(table.logLikelihoods, c.logLik, "ll(model)");
    // Only notes with routine unset are compared, so routine notes can change without breaking
    // these cases; every note, routine or not, must still name the file.
    std::vector<NoteKind> notes;
    for (const ReadNote& note : table.notes) {
        EXPECT_EQ(note.file, "ic.log");
        if (!note.routine) {
            notes.push_back(note.kind);
        }
    }
    EXPECT_EQ(notes, c.notes);
}

// Shared by the estimates-stats case and the two-blocks case, which must read the same three
// models and BICs even when the columns are split over two stacked blocks.
const std::vector<std::string> kThree = {"weight", "both", "full"};
const std::vector<double> kThreeBics = {403.3918, 405.5809, 402.5423};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, StataTableTest,
    testing::Values(
        StataCase{.name = "estat_ic_of_unnamed_estimates",
                  .text = Fixture("estat-ic.log"),
                  .models = {"Model 1"},
                  .bics = {403.3918},
                  .lines = {10},
                  .parameters = {3},
                  .n = {74},
                  .logLik = {-195.2398},
                  .notes = {NoteKind::GeneratedNames}},
        StataCase{.name = "estimates_stats_of_three",
                  .text = Fixture("estimates-stats.log"),
                  .models = kThree,
                  .bics = kThreeBics,
                  .lines = {8, 9, 10},
                  .parameters = {3, 4, 5},
                  .n = {74, 74, 74},
                  .logLik = {-195.2398, -194.1823, -190.511}},
        StataCase{.name = "two_stacked_blocks",
                  .text = Fixture("two-blocks.log"),
                  .models = kThree,
                  .bics = kThreeBics,
                  .lines = {8, 9, 10},
                  .parameters = {3, 4, 5},
                  .n = {74, 74, 74},
                  .logLik = {-195.2398, -194.1823, -190.511}},
        StataCase{.name = "thousands_and_missing",
                  .text = Fixture("thousands-missing.log"),
                  .models = {"logit_small", "logit_large"},
                  .bics = {5785.52, 5777.168},
                  .lines = {8, 9},
                  .parameters = {6, 8},
                  .n = {1234, 1234},
                  .logLik = {-2871.406, -2860.112}},
        // The BIC's block stands second: the models still come from the first.
        StataCase{.name = "bic_in_the_second_block",
                  .text = Replaced(Table("           a |         74          .  -195.2398       3 "
                                         "  396.4796   406.3918\n"),
                                   "        BIC\n", "       CAIC\n") +
                          "       Model |          N        BIC\n"
                          "-------------+----------------------\n"
                          "           a |         74   403.3918\n"
                          "------------------------------------\n",
                  .models = {"a"},
                  .bics = {403.3918},
                  .lines = {4},
                  .parameters = {3},
                  .n = {74},
                  .logLik = {-195.2398}},
        StataCase{.name = "decimal_commas_of_set_dp_comma",
                  .text = Table("           a |      1.234          .  -2871,406       6   "
                                "5754,812    5785,52\n"),
                  .models = {"a"},
                  .bics = {5785.52},
                  .lines = {4},
                  .parameters = {6},
                  .n = {1234},
                  .logLik = {-2871.406},
                  .notes = {NoteKind::DecimalComma}},
        StataCase{.name = "obs_of_stata_before_15",
                  .text = Replaced(Table("           . |     74   -234.3943   -195.2398      3     "
                                         "396.4796    403.3918\n"),
                                   "          N", "        Obs") +
                          "               Note:  N=Obs used in calculating BIC; see [R] BIC "
                          "note\n",
                  .models = {"Model 1"},
                  .bics = {403.3918},
                  .lines = {4},
                  .parameters = {3},
                  .n = {74},
                  .logLik = {-195.2398},
                  .notes = {NoteKind::GeneratedNames}},
        // Every value reads as well with a thousands separator as with a decimal comma.
        StataCase{.name = "commas_that_could_be_either",
                  .text = Table("a | 74 . -195,240 3 396,480 403,392\n"),
                  .problemLine = 2,
                  .problemPart = "decimal points or decimal commas"},
        StataCase{.name = "a_name_stata_shortened",
                  .text = Table("  logit_al~ll |   74   .   -195.2398   3   396.4796   403.3918\n"),
                  .models = {"logit_al~ll"},
                  .bics = {403.3918},
                  .lines = {4},
                  .parameters = {3},
                  .n = {74},
                  .logLik = {-195.2398},
                  .notes = {NoteKind::GeneratedNames}},
        StataCase{.name = "cut_short",
                  .text = WithoutClosingRule(Table("a | 74 . -195.2398 3 396.4796 403.3918\n"
                                                   "b | 74 . -194.1823 4 396.3646 405.5809\n")),
                  .problemLine = 5,
                  .problemPart = "cut short"},
        StataCase{.name = "a_row_short_of_a_value",
                  .text = Table("a | 74 . -195.2398 396.4796 403.3918\n"),
                  .problemLine = 4,
                  .problemPart = "5 values under 6 columns"},
        StataCase{
            .name = "no_bic",
            .text = Replaced(Table("a | 74 . -195.2398 3 396.4796 403.3918\n"), " BIC\n", "CAIC\n"),
            .problemLine = 2,
            .problemPart = "no BIC column"},
        StataCase{.name = "n_that_is_no_count",
                  .text = Table("a | 74.5 . -195.2398 3 396.4796 403.3918\n"),
                  .problemLine = 4,
                  .problemPart = "N 74.5 is not a number of observations"},
        StataCase{.name = "a_later_row_refused",
                  .text = Table("a | 74 . -195.2398 3 396.4796 403.3918\n"
                                "b | 7,40 . -194.1823 4 396.3646 405.5809\n"),
                  .problemLine = 5,
                  .problemPart = "N 7,40 is not a number of observations"},
        StataCase{.name = "a_missing_bic",
                  .text = Table("a | 74 . -195.2398 3 396.4796 .\n"),
                  .problemLine = 4,
                  .problemPart = "has no BIC"},
        StataCase{.name = "not_a_number",
                  .text = Table("a | 74 . -195.2398 3 396.4796 403.39x\n"),
                  .problemLine = 4,
                  .problemPart = "the BIC \"403.39x\" is not a number"},
        StataCase{.name = "blocks_of_other_models",
                  .text = Replaced(Fixture("two-blocks.log"), "        both |         74   396",
                                   "        most |         74   396"),
                  .problemLine = 14,
                  .problemPart = "not those of the table at line 6"},
        StataCase{.name = "no_table",
                  .text = "Model,BIC\nm1,100\n",
                  .problemLine = 0,
                  .problemPart = "no table of Stata's"},
        StataCase{.name = "binary",
                  .text = std::string("\x7F"
                                      "ELF\x02\x01\x01",
                                      7) +
                          Table(""),
                  .problemLine = 1,
                  .problemPart = "binary data"}),
    test::RowName{});

// Both logs are recognised, while a pipe table with pipes at both ends and one without are not, so
// a "|" between fields does not by itself make a Stata table.
TEST(StataTable, KnowsItsTablesFromTheirHead)
{
    EXPECT_TRUE(LooksLikeStataTable(Fixture("estimates-stats.log")));
    EXPECT_TRUE(LooksLikeStataTable(Fixture("two-blocks.log")));
    EXPECT_FALSE(LooksLikeStataTable("| Model | BIC |\n|---|---|\n| m1 | 100 |\n"));
    EXPECT_FALSE(LooksLikeStataTable("Model | BIC\n---|---\nm1 | 100\n"));
}

} // namespace
} // namespace selvane

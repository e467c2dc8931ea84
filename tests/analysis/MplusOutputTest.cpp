/*
 * Runs ReadMplusOutput over fixture output files and over copies of the two-class fixture with one
 * part replaced through test::Replaced. Each run checks either the one model read, with its BIC,
 * source line, parameters, n, log L, SABIC, classes, entropy and doubting notes, or the problem
 * that refuses it. Text reaches the reader through TextStream and StreamLineSource, and every note
 * must carry the file name passed in. The single tests cover parts of an output that must not feed
 * the model: the indicator part's fit and the runs after the fit. They also cover a missing title
 * and a missing total.
 */
#include "analysis/reading/MplusOutput.h"

#include "analysis/text/TextLines.h"
#include "tests/analysis/OutputFixtures.h"
#include "tests/analysis/RowName.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace selvane {
namespace {

// NaN marks a value the output does not give. ExpectSame tests it with isnan, because NaN never
// equals itself.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// The name passed in is the bare file name, so notes carry it and an untitled model is named from
// it.
ModelTable ReadFixture(const std::string& file)
{
    const std::string text = test::Fixture("mplus/" + file);
    TextStream in(text);
    StreamLineSource lines(in);
    return ReadMplusOutput(lines, file);
}

ModelTable ReadText(std::string_view text, std::string_view file)
{
    TextStream in(text);
    StreamLineSource lines(in);
    return ReadMplusOutput(lines, file);
}

// The one value of a column, or NaN where the output gives none.
double Only(const std::vector<double>& column)
{
    // Each output holds one model, so a column with more than one value fails here before its
    // first value is used.
    EXPECT_LE(column.size(), 1u);
    return column.empty() ? kNone : column.front();
}

void ExpectSame(double actual, double expected, const char* what)
{
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
    } else {
        EXPECT_EQ(actual, expected) << what;
    }
}

struct MplusCase {
    std::string name; // of the case
    std::string file;
    std::string model{}; // empty: a problem stops the table
    double bic = kNone;
    // The line in the file where the model's BIC was read.
    std::size_t bicLine = 0;
    double parameters = kNone;
    double n = kNone;
    double logLik = kNone;
    double sabic = kNone;
    double classes = kNone;
    double entropy = kNone;
    std::vector<NoteKind> doubts{}; // the kinds of the notes that doubt the model
    // Used only when model is empty: the line and a part of the text of the problem that refuses
    // the file.
    std::size_t problemLine = 0;
    std::string problemPart{};
    friend void PrintTo(const MplusCase& row, std::ostream* out) { *out << row.name; }
};

class MplusOutputTest : public testing::TestWithParam<MplusCase> {};

TEST_P(MplusOutputTest, ReadsTheModelOrSaysWhyNot)
{
    const MplusCase& c = GetParam();
    const ModelTable table = ReadFixture(c.file);
    // This runs before the branch, so refused files must also name their file in each note.
    for (const ReadNote& note : table.notes) {
        EXPECT_EQ(note.file, c.file) << note.text;
    }
    if (c.model.empty()) {
        test::ExpectRefused(table, c.file, c.problemLine, c.problemPart);
        return;
    }
    // A model that was read must come with no problems; each one is reported with its line and
    // text.
    for (const ReadProblem& problem : table.problems) {
        ADD_FAILURE() << "line " << problem.line << ": " << problem.text;
    }
    ASSERT_EQ(table.models.size(), 1u);
    EXPECT_EQ(table.models[0].name, c.model);
    EXPECT_EQ(table.models[0].bic, c.bic);
    EXPECT_EQ(table.models[0].line, c.bicLine);
    EXPECT_EQ(table.source, "an Mplus output");
    ExpectSame(Only(table.parameters), c.parameters, "parameters");
    ExpectSame(Only(table.sampleSizes), c.n, "n");
    ExpectSame(Only(table.logLikelihoods), c.logLik, "log L");
    ExpectSame(Only(table.sabics), c.sabic, "SABIC");
    ExpectSame(Only(table.classes), c.classes, "classes");
    ExpectSame(Only(table.entropies), c.entropy, "entropy");
    // Only notes flagged as doubts are collected, in order, so their kinds and their count must
    // match exactly.
    std::vector<NoteKind> doubts;
    for (const ReadNote& note : table.notes) {
        if (note.doubt) {
            doubts.push_back(note.kind);
        }
    }
    EXPECT_EQ(doubts, c.doubts);
}

// The five-class output has no title, so its model takes the file name without ".out", and a
// LocalMaximum note is its only doubt.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, MplusOutputTest,
    testing::Values(
        MplusCase{.name = "two_classes",
                  .file = "lca-2-classes.out",
                  .model = "LCA of six symptoms, 2 classes",
                  .bic = 6508.008,
                  .bicLine = 88,
                  .parameters = 13,
                  .n = 812,
                  .logLik = -3210.457,
                  .sabic = 6466.725,
                  .classes = 2,
                  .entropy = 0.781},
        // Its indicator part's fit, indented, follows the model's and is not taken for it.
        MplusCase{.name = "three_classes_with_the_indicator_part",
                  .file = "lca-3-classes.out",
                  .model = "LCA of six symptoms, 3 classes",
                  .bic = 6484.214,
                  .bicLine = 88,
                  .parameters = 20,
                  .n = 812,
                  .logLik = -3175.112,
                  .sabic = 6420.702,
                  .classes = 3,
                  .entropy = 0.804},
        MplusCase{.name = "four_classes",
                  .file = "lca-4-classes.out",
                  .model = "LCA of six symptoms, 4 classes",
                  .bic = 6518.755,
                  .bicLine = 88,
                  .parameters = 27,
                  .n = 812,
                  .logLik = -3168.934,
                  .sabic = 6433.013,
                  .classes = 4,
                  .entropy = 0.752},
        MplusCase{.name = "not_replicated_and_untitled",
                  .file = "lca-5-not-replicated.out",
                  .model = "lca-5-not-replicated",
                  .bic = 6557.825,
                  .bicLine = 86,
                  .parameters = 34,
                  .n = 812,
                  .logLik = -3165.021,
                  .sabic = 6449.855,
                  .classes = 5,
                  .entropy = 0.733,
                  .doubts = {NoteKind::LocalMaximum}},
        // The groups' own n come first; the total after them is the model's, and the title's
        // second line belongs to it.
        MplusCase{.name = "two_groups_and_a_title_of_two_lines",
                  .file = "two-groups.out",
                  .model = "Two-factor model, women and men",
                  .bic = 20643.321,
                  .bicLine = 55,
                  .parameters = 26,
                  .n = 812,
                  .logLik = -10234.567,
                  .sabic = 20560.756},
        MplusCase{.name = "cut_short",
                  .file = "cut-short.out",
                  .problemLine = 81,
                  .problemPart = "cut short"},
        MplusCase{.name = "not_terminated",
                  .file = "not-terminated.out",
                  .problemLine = 29,
                  .problemPart = "DID NOT TERMINATE NORMALLY DUE TO AN ERROR"},
        MplusCase{.name = "bayes",
                  .file = "bayes.out",
                  .problemLine = 30,
                  .problemPart = "estimated by Bayes"},
        MplusCase{.name = "monte_carlo",
                  .file = "monte-carlo.out",
                  .problemLine = 45,
                  .problemPart = "a mean and a standard deviation"},
        MplusCase{.name = "another_programs_out_file",
                  .file = "other-program.out",
                  .problemLine = 1,
                  .problemPart = "not an Mplus output"}),
    test::RowName{});

// Shorthand for the fixtures in the mplus folder.
std::string Fixture(const std::string& file)
{
    return test::Fixture("mplus/" + file);
}

using test::Replaced;

struct EditCase {
    std::string name;
    std::string from; // a part of lca-2-classes.out
    std::string to;
    std::size_t problemLine;
    std::string problemPart;
    friend void PrintTo(const EditCase& row, std::ostream* out) { *out << row.name; }
};

class MplusEditTest : public testing::TestWithParam<EditCase> {};

// The two-class output with one thing changed, each a fault the reader must see.
TEST_P(MplusEditTest, RefusesInWords)
{
    const EditCase& c = GetParam();
    // The edited text is read under a path with a folder, so the refusal must carry that path as
    // given.
    const ModelTable table =
        ReadText(Replaced(Fixture("lca-2-classes.out"), c.from, c.to), "runs/lca2.out");
    test::ExpectRefused(table, "runs/lca2.out", c.problemLine, c.problemPart);
}

// The expected problem lines count lines of the edited text, so edits that remove or add lines
// shift them from the fixture's own numbering.
INSTANTIATE_TEST_SUITE_P(
    Faults, MplusEditTest,
    testing::Values(EditCase{"binary_among_the_lines", "Number of groups",
                             "Number\x01\x02 of groups", 25, "binary data"},
                    EditCase{"no_normal_end", "THE MODEL ESTIMATION TERMINATED NORMALLY", "", 137,
                             "lacks \"THE MODEL ESTIMATION TERMINATED NORMALLY\""},
                    EditCase{"no_fit_section", "MODEL FIT INFORMATION\n", "\n", 137,
                             "no MODEL FIT INFORMATION"},
                    EditCase{"no_bic", "          Bayesian (BIC)                  6508.008\n", "",
                             75, "no \"Bayesian (BIC)\""},
                    EditCase{"two_fit_sections", "FINAL CLASS COUNTS",
                             "MODEL FIT INFORMATION\n\nFINAL", 103, "second MODEL FIT INFORMATION"},
                    EditCase{"an_input_error", "INPUT READING TERMINATED NORMALLY",
                             "*** ERROR in VARIABLE command\n  Unknown variable: U7", 17,
                             "ERROR in VARIABLE command"}),
    test::RowName{});

// Whatever the fit of the indicator part holds (here, criteria of its own), it is not the
// model's.
TEST(MplusOutput, TakesNothingFromTheFitOfAPart)
{
    // Puts a BIC and a parameter count in the place of the indicator part's Pearson Chi-Square
    // line. The model must keep its own 6484.214 and 20.
    const std::string withCriteria =
        Replaced(Fixture("lca-3-classes.out"), "          Pearson Chi-Square\n",
                 "          Bayesian (BIC)                  6001.000\n"
                 "          Number of Free Parameters             7\n");
    const ModelTable table = ReadText(withCriteria, "lca3.out");
    ASSERT_EQ(table.models.size(), 1u);
    EXPECT_EQ(table.models[0].bic, 6484.214);
    EXPECT_EQ(table.parameters, std::vector<double>{20});
}

// TECH14 fits the model with one class fewer to bootstrap data; its troubles are not the
// model's.
TEST(MplusOutput, TakesNoWarningOfTheRunsAfterTheFit)
{
    // Inserts a TECHNICAL 14 section with not-replicated and not-terminated lines before the
    // closing time stamp. None of its lines may become a doubt of the model.
    const std::string withTech14 =
        Replaced(Fixture("lca-2-classes.out"), "     Beginning Time:",
                 "TECHNICAL 14 OUTPUT\n\n"
                 "     THE BEST LOGLIKELIHOOD VALUE WAS NOT REPLICATED IN 2 OF 5 DRAWS\n"
                 "     THE MODEL ESTIMATION DID NOT TERMINATE NORMALLY IN 1 DRAW\n\n"
                 "     Beginning Time:");
    const ModelTable table = ReadText(withTech14, "lca2.out");
    ASSERT_EQ(table.models.size(), 1u);
    EXPECT_TRUE(std::none_of(table.notes.begin(), table.notes.end(),
                             [](const ReadNote& note) { return note.doubt; }));
}

TEST(MplusOutput, NamesTheFileWhereThereIsNoTitleAfterItsFolders)
{
    // Removes the title line. With the path runs/three/lca3.out the name must come from the file's
    // stem, not from a folder.
    const std::string untitled =
        Replaced(Fixture("lca-2-classes.out"), "  TITLE: LCA of six symptoms, 2 classes\n", "");
    const ModelTable table = ReadText(untitled, "runs/three/lca3.out");
    ASSERT_EQ(table.models.size(), 1u);
    EXPECT_EQ(table.models[0].name, "lca3");
}

TEST(MplusOutput, TakesTheSumOfTheGroupsWhereNoTotalIsGiven)
{
    // Removes the total line. The two groups' n must then be summed to 812, and a SampleSizes note
    // must say so.
    const std::string noTotal =
        Replaced(Fixture("two-groups.out"),
                 "   Total sample size                                           812\n", "");
    const ModelTable table = ReadText(noTotal, "groups.out");
    ASSERT_EQ(table.models.size(), 1u);
    EXPECT_EQ(table.sampleSizes, std::vector<double>{812});
    EXPECT_TRUE(std::any_of(table.notes.begin(), table.notes.end(), [](const ReadNote& note) {
        return note.kind == NoteKind::SampleSizes;
    }));
}

TEST(MplusOutput, DoubtsAnAicThatItsPartsContradict)
{
    // A misprint of 0.01 in the AIC is beyond the 0.0015 that rounding explains, so it must add a
    // FitCheck note that doubts the model.
    const std::string misprinted = Replaced(Fixture("lca-2-classes.out"), "6446.914", "6446.924");
    const ModelTable table = ReadText(misprinted, "lca2.out");
    ASSERT_EQ(table.models.size(), 1u);
    EXPECT_TRUE(std::any_of(table.notes.begin(), table.notes.end(), [](const ReadNote& note) {
        return note.kind == NoteKind::FitCheck && note.doubt;
    }));
}

TEST(MplusOutput, KnowsItsOutputsFromTheirHead)
{
    // Only the start of a file is judged, here its first 4096 bytes. CRLF line ends and a leading
    // byte order mark must not hide the head, while CSV text and another program's output are
    // rejected.
    EXPECT_TRUE(LooksLikeMplusOutput(Fixture("lca-2-classes.out").substr(0, 4096)));
    EXPECT_TRUE(LooksLikeMplusOutput("\r\nINPUT INSTRUCTIONS\r\n\r\n  TITLE: x\r\n"));
    EXPECT_TRUE(LooksLikeMplusOutput("\xEF\xBB\xBFMplus VERSION 8.10\n"));
    EXPECT_FALSE(LooksLikeMplusOutput(Fixture("other-program.out")));
    EXPECT_FALSE(LooksLikeMplusOutput("model,BIC\nm1,100\n"));
}

} // namespace
} // namespace selvane

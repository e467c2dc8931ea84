/*
 * Tests the steps of one analysis run against a FakeHost that records each host call as a string,
 * with any argument appended after a colon. ParseModelCount is checked on its own against a table
 * of field texts, and CompareRecords and LoadRecords on their own with literal records and a
 * failing stream. RunAnalysis and RunAndReport are checked end to end through the host, on the
 * calls made, their order and the messages shown. Expected messages are compared exactly, so the
 * run's messages and the constants here must change together.
 */
#include "analysis/run/AnalysisRun.h"

#include "analysis/run/AnalysisSteps.h"
#include "analysis/run/Report.h"
#include "tests/analysis/RowName.h"
#include "tests/support/FailingStream.h"
#include "tests/support/FakeHost.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace selvane {
namespace {

using test::FakeHost;
using test::kEol;
using Calls = std::vector<std::string>;

const std::string kChosenFile = "/data/models.txt"; // what FakeHost's file dialog gives
// Three tab-separated name and BIC lines. NCM has the lowest BIC at 67.82, so the best model is
// the first, which the successful-run test expects.
const std::string kExampleFile = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n";
const std::string kEmptyMessage = "Please enter the number of models in the set (2-99).";
const std::string kRangeMessage = "Please enter a valid number of models in the set (2-99).";
const std::string kSorry = "Sorry, can't find low BIC value. Check the data.";
const std::string kZero = "BIC value of zero. Results are probably invalid. Check the data.";

// An empty `message` marks the case as accepted; `models` is then the expected count, and it is
// ignored otherwise.
struct CountCase {
    const char* name;
    std::string text;
    int models;          // when accepted
    std::string message; // when refused

    friend void PrintTo(const CountCase& row, std::ostream* out) { *out << row.name; }
};

class ParseModelCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(ParseModelCountTest, AcceptsTwoToNinetyNineTruncated)
{
    // Refusals are expected with kEol appended to the message, unlike the CompareRecords messages
    // below, which are compared without it.
    const StepResult<int> count = ParseModelCount(GetParam().text);
    if (GetParam().message.empty()) {
        ASSERT_TRUE(std::holds_alternative<int>(count));
        EXPECT_EQ(std::get<int>(count), GetParam().models);
    } else {
        ASSERT_TRUE(std::holds_alternative<RunProblem>(count));
        EXPECT_EQ(std::get<RunProblem>(count).message, GetParam().message + kEol);
    }
}

CountCase Accepted(const char* name, std::string text, int models)
{
    return {name, std::move(text), models, {}};
}

// `models` is set to 0 only to fill the field; the test never reads it for a refused case.
CountCase Refused(const char* name, std::string text, std::string message)
{
    return {name, std::move(text), 0, std::move(message)};
}

// Only the truly empty field gets kEmptyMessage; a single blank already gets the range message.
// The range is checked on the number before truncation: "2.9" truncates to 2 and passes, but
// "1.99" and "99.5" are refused although truncating would give 1 and 99. "05" reads as 5, and "00"
// as 0, which is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ParseModelCountTest,
                         testing::Values(Refused("empty_field", "", kEmptyMessage),
                                         Refused("one_blank_is_not_empty", " ", kRangeMessage),
                                         Refused("one", "1", kRangeMessage),
                                         Refused("zero", "0", kRangeMessage),
                                         Refused("double_zero", "00", kRangeMessage),
                                         Refused("just_below_two", "1.99", kRangeMessage),
                                         Refused("above_99", "99.5", kRangeMessage),
                                         Refused("hundred", "100", kRangeMessage),
                                         Refused("not_a_number", "x2", kRangeMessage),
                                         Accepted("two", "2", 2), Accepted("ninety_nine", "99", 99),
                                         Accepted("leading_zero", "05", 5),
                                         Accepted("fraction_is_truncated", "2.9", 2)),
                         test::RowName());

TEST(RunAnalysisTest, SuccessfulRunReturnsTheOutcome)
{
    FakeHost host;
    host.countText = "3";
    host.chosenFile = "/home/ana/fits/models.txt";
    // Junk follows the three models; with a count of 3 only the first three lines become records,
    // and the junk causes no message.
    host.fileText = kExampleFile + "junk\tlines\nafter\tthe\tmodels\n";
    const auto outcome = RunAnalysis(host);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->records,
              (std::vector<ModelRecord>{{"NCM", 67.82}, {"DUM", 74.15}, {"CXM", 72.03}}));
    EXPECT_TRUE(outcome->result.found);
    EXPECT_EQ(outcome->result.best, 1);
    EXPECT_EQ(outcome->fileName, "/home/ana/fits/models.txt");
    // RunAnalysis closes the file but writes no report, so `results` stays empty; RunAndReport is
    // the step that shows results.
    EXPECT_TRUE(host.Called("CloseTextLines"));
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_FALSE(host.Called("FocusCountField"));
    EXPECT_EQ(host.results, "");
}

TEST(RunAnalysisTest, CancelledOrMissingFileEndsSilently)
{
    FakeHost cancelled;
    cancelled.countText = "3";
    // Two ways to end with no file: the dialog gives no path, or the chosen path does not exist.
    // Neither opens a file, shows a message or moves the focus.
    cancelled.chosenFile.reset();
    FakeHost missing;
    missing.countText = "3";
    missing.fileExists = false;
    for (FakeHost* host : {&cancelled, &missing}) {
        EXPECT_FALSE(RunAnalysis(*host));
        EXPECT_TRUE(host->Messages().empty());
        EXPECT_FALSE(host->Called("FocusCountField"));
        EXPECT_FALSE(host->Called("OpenTextLines"));
    }
}

TEST(RunAndReportTest, ZeroBicWarnsAndTheReportStillFollows)
{
    FakeHost host;
    host.countText = "2";
    // "not a number" reads as a BIC of 0. That triggers the zero warning and makes B the best,
    // since 0 is below 12.5.
    host.fileText = "A\t12.5\nB\tnot a number\n";
    const auto outcome = RunAndReport(host);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(host.Messages(), (Calls{kZero}));
    EXPECT_EQ(outcome->result.best, 2);
    // The warning and the focus first, then the report.
    const auto focus = std::find(host.calls.begin(), host.calls.end(), "FocusCountField");
    const auto shown = std::find(host.calls.begin(), host.calls.end(), "ShowResults");
    EXPECT_LT(focus, shown);
    EXPECT_TRUE(host.resultsVisible);
    // rfind with position 0 only matches at the start, so this checks that the report begins with
    // "Date: ".
    EXPECT_EQ(host.results.rfind("Date: ", 0), 0u);
}

TEST(CompareRecordsTest, NoBestIsAProblemAndAZeroBicANote)
{
    // Both BICs are at or above 99999999999, and a set made only of such values has no best, which
    // is a problem rather than a comparison.
    const auto none = CompareRecords({{"A", 99999999999.0}, {"B", 1e12}});
    ASSERT_TRUE(std::holds_alternative<RunProblem>(none));
    EXPECT_EQ(std::get<RunProblem>(none).message, kSorry);

    // A zero BIC still yields a comparison, with the warning carried as its note; B is best
    // because 0 is the lowest.
    const auto zero = CompareRecords({{"A", 3}, {"B", 0}});
    ASSERT_TRUE(std::holds_alternative<Comparison>(zero));
    EXPECT_EQ(std::get<Comparison>(zero).note, kZero);
    EXPECT_EQ(std::get<Comparison>(zero).result.best, 2);

    const auto plain = CompareRecords({{"A", 3}, {"B", 1}});
    ASSERT_TRUE(std::holds_alternative<Comparison>(plain));
    EXPECT_FALSE(std::get<Comparison>(plain).note);
}

// Two lines, then a third that an input error cuts short: the first read fills a
// whole chunk, the next one fails.
std::unique_ptr<StreamLineSource> BrokenLines()
{
    // Two short lines, then 'x' filler up to exactly kChunkBytes, so the first read fills one
    // whole chunk and the third line is cut off by the failing stream's next read.
    std::string text = "A\t1\nA\t1\n";
    text.resize(StreamLineSource::kChunkBytes, 'x');
    return std::make_unique<StreamLineSource>(std::make_unique<test::FailingStream>(text));
}

// A run that ends on a message: the message, then the focus back in the number field,
// and nothing else. `calls` is every call the run makes of its host.
struct MessageEnding {
    const char* name;
    std::function<void(FakeHost&)> prepare;
    Calls calls;

    friend void PrintTo(const MessageEnding& row, std::ostream* out) { *out << row.name; }
};

class RunEndsOnAMessageTest : public testing::TestWithParam<MessageEnding> {};

// Every case must end with RunAnalysis giving no outcome and with the host calls matching the list
// exactly, order included.
TEST_P(RunEndsOnAMessageTest, ShowsItThenFocusesTheNumberField)
{
    FakeHost host;
    GetParam().prepare(host);
    EXPECT_FALSE(RunAnalysis(host));
    EXPECT_EQ(host.calls, GetParam().calls);
}

// The calls of a run up to the opening of the chosen file, then `rest`.
Calls AfterTheOpen(const Calls& rest)
{
    // The fixed prefix: the count field is read, the dialog runs, the path is checked, then
    // opened, each call carrying the default chosen path.
    Calls calls{"CountFieldText", "ChooseDataFile", "FileExists:" + kChosenFile,
                "OpenTextLines:" + kChosenFile};
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

// A refused count stops before the dialog. An unopenable file shows the opener's text verbatim. A
// read error names the file and has no CloseTextLines in its list. A set with no low BIC is closed
// before its message is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunEndsOnAMessageTest,
    testing::Values(MessageEnding{"refused_count_before_any_file_dialog",
                                  [](FakeHost& host) { host.countText = "1"; },
                                  {"CountFieldText", "ShowMessage:" + kRangeMessage + kEol,
                                   "FocusCountField"}},
                    MessageEnding{"file_that_cannot_be_opened",
                                  [](FakeHost& host) {
                                      host.countText = "3";
                                      host.openLines = [](const std::string&) {
                                          return OpenedLines(FileProblem{"cannot"});
                                      };
                                  },
                                  AfterTheOpen({"ShowMessage:cannot", "FocusCountField"})},
                    MessageEnding{"read_error_without_a_report",
                                  [](FakeHost& host) {
                                      host.countText = "3";
                                      host.openLines = [](const std::string&) {
                                          return OpenedLines(BrokenLines());
                                      };
                                  },
                                  AfterTheOpen({"ShowMessage:The file \"" + kChosenFile +
                                                    "\" could not be read to the end.",
                                                "FocusCountField"})},
                    MessageEnding{"no_low_bic_after_the_file_is_closed",
                                  [](FakeHost& host) {
                                      host.countText = "2";
                                      host.fileText = "A\t99999999999\nB\t123456789012\n";
                                  },
                                  AfterTheOpen({"CloseTextLines", "ShowMessage:" + kSorry,
                                                "FocusCountField"})}),
    test::RowName());

TEST(ReadRecordsTest, ReadErrorIsAProblemNamingTheData)
{
    // With a count of 3 the third, broken line is needed, so the read error names the data as "-".
    // With 2 the two whole lines suffice and the error is never reached.
    const auto read = LoadRecords(*BrokenLines(), 3, "-");
    ASSERT_TRUE(std::holds_alternative<RunProblem>(read));
    EXPECT_EQ(std::get<RunProblem>(read).message, "The file \"-\" could not be read to the end.");

    const auto two = LoadRecords(*BrokenLines(), 2, "-");
    ASSERT_TRUE(std::holds_alternative<std::vector<ModelRecord>>(two));
    EXPECT_EQ(std::get<std::vector<ModelRecord>>(two).size(), 2u);
}

} // namespace
} // namespace selvane

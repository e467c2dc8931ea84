#include "analysis/AnalysisRun.h"

#include "analysis/Report.h"
#include "tests/analysis/FakeHost.h"
#include "tests/analysis/PipeGuard.h"
#include "tests/analysis/RowName.h"
#include "tests/analysis/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <streambuf>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace selvane {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::kEol;
using Calls = std::vector<std::string>;

const std::string kExampleFile = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n";
const std::string kEmptyMessage = "Please enter the number of models in the set (2-99).";
const std::string kRangeMessage = "Please enter a valid number of models in the set (2-99).";
const std::string kSorry = "Sorry, can't find low BIC value. Check the data.";
const std::string kZero = "BIC value of zero. Results are probably invalid. Check the data.";

struct CountCase {
    const char* name;
    std::string text;
    std::string message;

    friend void PrintTo(const CountCase& row, std::ostream* out) { *out << row.name; }
};

class CountCheckTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountCheckTest, EndsBeforeTheFileDialog)
{
    FakeHost host;
    host.countText = GetParam().text;
    EXPECT_FALSE(RunAnalysis(host));
    EXPECT_EQ(host.calls, (Calls{"CountFieldText", "ShowMessage:" + GetParam().message + kEol,
                                 "FocusCountField"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, CountCheckTest,
                         testing::Values(CountCase{"empty_field", "", kEmptyMessage},
                                         CountCase{"one_blank_is_not_empty", " ", kRangeMessage},
                                         CountCase{"one", "1", kRangeMessage},
                                         CountCase{"zero", "0", kRangeMessage},
                                         CountCase{"double_zero", "00", kRangeMessage},
                                         CountCase{"just_below_two", "1.99", kRangeMessage},
                                         CountCase{"above_99", "99.5", kRangeMessage},
                                         CountCase{"hundred", "100", kRangeMessage},
                                         CountCase{"not_a_number", "x2", kRangeMessage}),
                         test::RowName());

struct AcceptedCase {
    const char* name;
    std::string text;
    std::size_t models;

    friend void PrintTo(const AcceptedCase& row, std::ostream* out) { *out << row.name; }
};

class AcceptedCountTest : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedCountTest, ReadsTheTruncatedNumberOfModels)
{
    FakeHost host;
    host.countText = GetParam().text;
    host.fileText = kExampleFile;
    const auto outcome = RunAnalysis(host);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->records.size(), GetParam().models);
    EXPECT_EQ(outcome->result.posterior.size(), GetParam().models);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptedCountTest,
                         testing::Values(AcceptedCase{"two", "2", 2},
                                         AcceptedCase{"ninety_nine", "99", 99},
                                         AcceptedCase{"leading_zero", "05", 5},
                                         AcceptedCase{"fraction_is_truncated", "2.9", 2}),
                         test::RowName());

TEST(RunAnalysisTest, SuccessfulRunReturnsTheOutcome)
{
    FakeHost host;
    host.countText = "3";
    host.chosenFile = "/home/ana/fits/models.txt";
    host.fileText = kExampleFile + "junk\tlines\nafter\tthe\tmodels\n";
    const auto outcome = RunAnalysis(host);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(host.calls,
              (Calls{"CountFieldText", "ChooseDataFile", "FileExists:/home/ana/fits/models.txt",
                     "OpenTextLines:/home/ana/fits/models.txt", "CloseTextLines"}));
    EXPECT_EQ(outcome->records,
              (std::vector<ModelRecord>{{"NCM", 67.82}, {"DUM", 74.15}, {"CXM", 72.03}}));
    EXPECT_TRUE(outcome->result.found);
    EXPECT_EQ(outcome->result.best, 1);
    EXPECT_EQ(outcome->fileName, "/home/ana/fits/models.txt");
    EXPECT_EQ(host.results, "");
}

TEST(RunAnalysisTest, CancelledDialogEndsSilently)
{
    FakeHost host;
    host.countText = "3";
    host.chosenFile.reset();
    EXPECT_FALSE(RunAnalysis(host));
    EXPECT_EQ(host.calls, (Calls{"CountFieldText", "ChooseDataFile"}));
}

TEST(RunAnalysisTest, MissingFileEndsSilently)
{
    FakeHost host;
    host.countText = "3";
    host.fileExists = false;
    EXPECT_FALSE(RunAnalysis(host));
    EXPECT_EQ(host.calls,
              (Calls{"CountFieldText", "ChooseDataFile", "FileExists:/data/models.txt"}));
}

TEST(RunAnalysisTest, NoLowBicEndsWithSorry)
{
    FakeHost host;
    host.countText = "2";
    host.fileText = "A\t99999999999\nB\t123456789012\n";
    EXPECT_FALSE(RunAnalysis(host));
    EXPECT_EQ(host.calls, (Calls{"CountFieldText", "ChooseDataFile", "FileExists:/data/models.txt",
                                 "OpenTextLines:/data/models.txt", "CloseTextLines",
                                 "ShowMessage:" + kSorry, "FocusCountField"}));
}

TEST(RunAnalysisTest, ZeroBicWarnsAndTheReportStillFollows)
{
    FakeHost host;
    host.countText = "2";
    host.fileText = "A\t12.5\nB\tnot a number\n";
    const auto outcome = RunAnalysis(host);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(host.calls, (Calls{"CountFieldText", "ChooseDataFile", "FileExists:/data/models.txt",
                                 "OpenTextLines:/data/models.txt", "CloseTextLines",
                                 "ShowMessage:" + kZero, "FocusCountField"}));
    EXPECT_EQ(outcome->result.best, 2);

    AppendReport(host, *outcome);
    EXPECT_TRUE(host.resultsVisible);
    EXPECT_EQ(host.results.rfind("Date: ", 0), 0u);
}

TEST(RunAnalysisTest, OpenProblemIsShownAndEndsTheRun)
{
    FakeHost host;
    host.countText = "3";
    host.openLines = [](const std::string&) {
        return std::variant<std::unique_ptr<LineSource>, FileProblem>(FileProblem{"cannot"});
    };
    EXPECT_FALSE(RunAnalysis(host));
    EXPECT_EQ(host.calls,
              (Calls{"CountFieldText", "ChooseDataFile", "FileExists:/data/models.txt",
                     "OpenTextLines:/data/models.txt", "ShowMessage:cannot", "FocusCountField"}));
}

// Two lines, then an input error.
class BrokenLines final : public LineSource {
public:
    std::string NextLine() override { return ++m_served <= 2 ? "A\t1" : ""; }
    bool ReadFailed() const override { return m_served > 2; }

private:
    int m_served = 0;
};

TEST(RunAnalysisTest, ReadErrorEndsTheRunWithoutAReport)
{
    FakeHost host;
    host.countText = "3";
    host.openLines = [](const std::string&) {
        return std::variant<std::unique_ptr<LineSource>, FileProblem>(
            std::make_unique<BrokenLines>());
    };
    EXPECT_FALSE(RunAnalysis(host));
    EXPECT_EQ(host.calls.back(), "FocusCountField");
    EXPECT_EQ(host.calls.end()[-2],
              "ShowMessage:The file \"/data/models.txt\" could not be read to the end.");
}

// The files a user may pick in the dialog, opened the way the program opens them.
class PickedFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_host.countText = "3";
        m_host.results = "earlier report";
        m_host.openLines = [](const std::string& file) {
            return OpenFileLines(file);
        };
    }

    // Runs on `path` and checks that the run ended on `reason` with the report untouched.
    void ExpectRefused(const std::string& path, const std::string& reason)
    {
        m_host.chosenFile = path;
        EXPECT_FALSE(test::WithoutBlockingOn(path, [this] { return RunAnalysis(m_host); }));
        ASSERT_GE(m_host.calls.size(), 2u);
        EXPECT_EQ(m_host.calls.end()[-2],
                  "ShowMessage:The file \"" + path + "\" cannot be read: " + reason);
        EXPECT_EQ(m_host.calls.back(), "FocusCountField");
        EXPECT_EQ(m_host.results, "earlier report");
        EXPECT_FALSE(m_host.resultsVisible);
    }

    test::TempDir m_dir;
    FakeHost m_host;
};

TEST_F(PickedFileTest, Folder)
{
    ExpectRefused(m_dir.path().string(), "it is a folder, not a data file.");
}

#ifndef _WIN32
TEST_F(PickedFileTest, EndlessDevice)
{
    ExpectRefused("/dev/zero", "it is a device, not a data file.");
}

TEST_F(PickedFileTest, Pipe)
{
    const std::string path = (m_dir.path() / "pipe").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ExpectRefused(path, "it is a pipe, not a data file.");
}

#endif

TEST_F(PickedFileTest, GiganticLineIsReadInPart)
{
    const std::string path = (m_dir.path() / "long.txt").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "NCM\t67.82" << std::string(10 * 1024 * 1024, '7') << "\nDUM\t74.15\nCXM\t72.03\n";
    }
    m_host.chosenFile = path;
    const auto outcome = RunAnalysis(m_host);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->records[1], (ModelRecord{"DUM", 74.15}));
    EXPECT_EQ(outcome->records[2], (ModelRecord{"CXM", 72.03}));
}

} // namespace
} // namespace selvane

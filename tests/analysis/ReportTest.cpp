/*
 * Checks the report text byte for byte and the order in which the report reaches the host.
 * BuildReport is tested in three ways: on a worked example taken from CompareModels, one cell at a
 * time through Row, and on BICs too large to print. Row skips CompareModels by filling an
 * AnalysisResult by hand, so every cell gets exactly the value under test. AppendReport runs
 * against a FakeHost that records each call as a string, so the tests can check both the call
 * order and the text that builds up in the host.
 */
#include "analysis/run/Report.h"

#include "tests/analysis/RowName.h"
#include "tests/support/FakeHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace selvane {
namespace {

using test::FakeHost;
using test::kEol;

std::string Spaces(int count)
{
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Sixty-three U+2013 dashes, each three bytes in UTF-8, so the rule is 189 bytes long but 63
// characters wide.
std::string Rule()
{
    std::string rule;
    for (int i = 0; i < 63; ++i) {
        rule += "\xE2\x80\x93"; // U+2013
    }
    return rule;
}

// Each heading fills 20 characters: "Model" plus 15, " BIC" plus 16, "ΔBIC" plus 16 with Δ counted
// as one character though it is two bytes, "prob*" plus 15 and "BF**" plus 16.
std::string Header()
{
    return "Model" + Spaces(15) + " BIC" + Spaces(16) +
           "\xCE\x94"
           "BIC" +
           Spaces(16) + "prob*" + Spaces(15) + "BF**" + Spaces(16);
}

// Splits on kEol and drops any text after the last kEol; the EXPECT_EQ marks that case as a
// failure, so every report must end with a line end.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(kEol, start)) != std::string::npos;
         start = end + kEol.size()) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text does not end with a line end";
    return lines;
}

// NCM has the lowest BIC, so its ΔBIC is 0 and the other two are measured from 67.82: 74.15 −
// 67.82 = 6.33 and 72.03 − 67.82 = 4.21.
const std::vector<ModelRecord> kRecords = {{"NCM", 67.82}, {"DUM", 74.15}, {"CXM", 72.03}};

// The build passes the short version as the project declares it, so a stale generated
// header or a version typed into the code shows here.
const std::string kProjectVersion = SELVANE_PROJECT_VERSION_SHORT;

TEST(BuildReportTest, WorkedExampleByteForByte)
{
    const ReportText report =
        BuildReport(kRecords, CompareModels(kRecords), "/home/ana/fits.txt", "13/12/2024", "14:30");
    // The weights exp(−ΔBIC/2) are 1, 0.0422 and 0.1218, which sum to 1.1640, so the posteriors
    // are 0.8591, 0.0363 and 0.1047; the Bayes factors exp(ΔBIC/2) are 23.69 and 8.21. The padding
    // after each cell depends on the length of its text.
    const std::string expectedBody =
        "Date: 13/12/2024  14:30" + kEol + "File: /home/ana/fits.txt" + kEol + kEol + Rule() +
        kEol + Header() + kEol + Rule() + kEol + "NCM" + Spaces(14) + "+67.82" + Spaces(13) +
        "0.00" + Spaces(17) + "0.8591" + Spaces(11) + "1.0" + Spaces(17) + kEol + "DUM" +
        Spaces(14) + "+74.15" + Spaces(13) + "6.33" + Spaces(17) + "0.0363" + Spaces(11) + "23.69" +
        Spaces(15) + kEol + "CXM" + Spaces(14) + "+72.03" + Spaces(13) + "4.21" + Spaces(17) +
        "0.1047" + Spaces(11) + "8.21" + Spaces(16) + kEol + Rule() + kEol +
        "* BIC posterior probability or Schwarz weight" + kEol +
        "** Bayes Factor with best model compared to each candidate model" + kEol;
    EXPECT_EQ(report.body, expectedBody);
    EXPECT_EQ(report.closing, kEol + "Selvane " + kProjectVersion +
                                  " \xC2\xA9 2020 the Selvane authors" + kEol + kEol + kEol);
    EXPECT_EQ(Lines(report.body)[6].size(), 94u);
}

// The row of a single model whose statistics are given directly.
std::string Row(const ModelRecord& record, double delta, double posterior, double bayes)
{
    AnalysisResult result;
    result.found = true;
    result.best = 1;
    result.deltaBic = {delta};
    result.posterior = {posterior};
    result.bayesFactor = {bayes};
    return Lines(BuildReport({record}, result, "f", "d", "t").body).at(6);
}

struct CellCase {
    const char* name;
    ModelRecord record;
    double delta;
    double posterior;
    double bayes;
    std::string row;

    // Lets gtest print a failing case by its name instead of dumping the bytes of the struct.
    friend void PrintTo(const CellCase& cell, std::ostream* out) { *out << cell.name; }
};

class ReportCellTest : public testing::TestWithParam<CellCase> {};

TEST_P(ReportCellTest, FillsCellsByTheirTextLength)
{
    const CellCase& c = GetParam();
    EXPECT_EQ(Row(c.record, c.delta, c.posterior, c.bayes), c.row);
}

const double kInf = std::numeric_limits<double>::infinity();
// The first three cells of model A with BIC 1 and ΔBIC 0.
const std::string kHeadOfA = "A" + Spaces(18) + "+1.0" + Spaces(17) + "0.00" + Spaces(17);
const std::string kPlainTail = "0.00" + Spaces(17) + "1.00" + Spaces(15) + "1.0" + Spaces(17);

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCellTest,
    testing::Values(
        CellCase{"name_of_eight_characters",
                 {"ABCDEFGH", 1},
                 0,
                 1,
                 1,
                 "ABCDEFGH" + Spaces(4) + "+1.0" + Spaces(17) + kPlainTail},
        CellCase{"accented_name_counts_characters",
                 {"ÄÖÜÉÈÊËÏ", 1},
                 0,
                 1,
                 1,
                 "ÄÖÜÉÈÊËÏ" + Spaces(4) + "+1.0" + Spaces(17) + kPlainTail},
        CellCase{"empty_name", {"", 1}, 0, 1, 1, Spaces(20) + "+1.0" + Spaces(17) + kPlainTail},
        CellCase{"bic_of_thirteen_characters_is_cut_to_twelve",
                 {"A", 1234567.1234},
                 0,
                 1,
                 1,
                 "A" + Spaces(18) + "+1234567.123" + kPlainTail},
        CellCase{"bic_of_twenty_five_characters_leaves_an_empty_cell",
                 {"A", 1e21},
                 0,
                 1,
                 1,
                 "A" + Spaces(18) + kPlainTail},
        CellCase{"posterior_below_half_of_last_place",
                 {"A", 1},
                 0,
                 0.00004,
                 1,
                 kHeadOfA + "<.0001" + Spaces(11) + "1.0" + Spaces(17)},
        CellCase{"posterior_rounding_to_last_place",
                 {"A", 1},
                 0,
                 0.00005,
                 1,
                 kHeadOfA + "0.0001" + Spaces(11) + "1.0" + Spaces(17)},
        CellCase{"bayes_printing_99999_0_keeps_its_number",
                 {"A", 1},
                 0,
                 1,
                 99999.004,
                 kHeadOfA + "1.00" + Spaces(15) + "99999.0" + Spaces(13)},
        CellCase{"bayes_printing_above_99999",
                 {"A", 1},
                 0,
                 1,
                 99999.006,
                 kHeadOfA + "1.00" + Spaces(15) + ">99999" + Spaces(14)},
        CellCase{"infinite_bayes_factor",
                 {"A", 1},
                 0,
                 1,
                 kInf,
                 kHeadOfA + "1.00" + Spaces(15) + ">99999" + Spaces(14)}),
    test::RowName());

TEST(BuildReportTest, ExtremeBicsPrintNoInfinityOrNan)
{
    // Four hundred nines is far beyond what a double can hold; whatever values LeadingNumber
    // returns, no cell may print "inf" or "nan".
    const std::vector<ModelRecord> records = {{"LOW", LeadingNumber("-" + std::string(400, '9'))},
                                              {"HIGH", LeadingNumber(std::string(400, '9'))}};
    const ReportText report = BuildReport(records, CompareModels(records), "f", "d", "t");
    EXPECT_EQ(report.body.find("inf"), std::string::npos);
    EXPECT_EQ(report.body.find("nan"), std::string::npos);
    // HIGH's BIC and ΔBIC cells come out empty, like the 1e21 case whose text is too long for its
    // cell, so the row goes straight from the name's padding to the posterior.
    EXPECT_EQ(Lines(report.body)[7],
              "HIGH" + Spaces(12) + "<.0001" + Spaces(11) + ">99999" + Spaces(14));
}

TEST(AppendReportTest, StepsThroughTheHostInOrder)
{
    FakeHost host;
    // Earlier text in the results, so the test can show that the report is appended after it and
    // does not replace it.
    host.results = "earlier";
    const RunOutcome outcome{kRecords, CompareModels(kRecords), "/data/models.txt"};
    AppendReport(host, outcome);

    // The date and time are taken before the text is read. The text is read again before the
    // second write, so the closing block is appended to the text just set.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"ShowResults", "ShortDateNow", "ShortTimeNow",
                                        "ResultsText", "SetResultsText", "SetResultsBold:1,100",
                                        "ResultsText", "SetResultsText"}));
    // Rebuilt with the FakeHost's own date and time, so the expected text matches the host's text
    // byte for byte.
    const ReportText report =
        BuildReport(kRecords, outcome.result, "/data/models.txt", host.date, host.time);
    EXPECT_EQ(host.results, "earlier" + report.body + report.closing);
    EXPECT_TRUE(host.resultsVisible);
}

TEST(AppendReportTest, SecondReportFollowsTheFirstClosingBlock)
{
    FakeHost host;
    const RunOutcome outcome{kRecords, CompareModels(kRecords), "/data/models.txt"};
    AppendReport(host, outcome);
    const std::string first = host.results;
    AppendReport(host, outcome);

    // The second report starts right after the first report's closing block, which ends in three
    // line ends.
    EXPECT_EQ(host.results, first + first);
    const std::string seam = "the Selvane authors" + kEol + kEol + kEol + "Date: ";
    EXPECT_NE(host.results.find(seam), std::string::npos);
    // The bold range stays at the start of the whole text.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "SetResultsBold:1,100"), 2);
}

} // namespace
} // namespace selvane

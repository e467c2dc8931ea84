#include "cli/ReportCli.h"

#include "analysis/Report.h"
#include "analysis/Statistics.h"
#include "analysis/TextLines.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/FailingStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace selvane::test {
namespace {

using cli::kExitDataProblem;
using cli::kExitReport;
using cli::kExitUsage;

const std::string kEnd(kLineEnd);
const cli::DateTimeText kMoment{"13/12/2024", "14:30"};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome RunCliWith(const std::vector<std::string>& args, std::istream& in)
{
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.status = cli::Main(args, {in, out, err}, [] { return kMoment; });
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

Outcome RunCli(const std::vector<std::string>& args, const std::string& input = "")
{
    std::istringstream in(input);
    return RunCliWith(args, in);
}

std::vector<ModelRecord> Read(const std::string& text, int count)
{
    std::istringstream in(text);
    StreamLineSource lines(in);
    return ReadModelFile(lines, count);
}

std::string ExpectedReport(const std::string& text, int count, const std::string& fileName)
{
    const auto records = Read(text, count);
    const ReportText report =
        BuildReport(records, CompareModels(records), fileName, kMoment.date, kMoment.time);
    return report.body + report.closing;
}

// Data rows of a csv output, checked to start with the header.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv)
{
    auto records = ParseCsv(csv);
    EXPECT_FALSE(records.empty());
    if (records.empty()) {
        return records;
    }
    EXPECT_EQ(records.front(), (std::vector<std::string>{
                                   "rank", "name", "bic", "delta_bic", "posterior", "bayes_factor",
                                   "log10_bayes_factor", "cumulative_posterior", "evidence"}));
    records.erase(records.begin());
    return records;
}

enum Field { kRank, kName, kBic, kDelta, kPosterior, kBayes, kLog10Bayes, kCumulative, kGrade };

class ReportCliTest : public testing::Test {
protected:
    TempDir m_folder;
};

const std::string kThreeModels = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n";

TEST_F(ReportCliTest, DefaultOutputIsTheWindowsReportByteForByte)
{
    const std::string file = m_folder.Write("models.txt", kThreeModels);
    const std::string expected = ExpectedReport(kThreeModels, 3, file);

    for (const auto& args : {std::vector<std::string>{file}, {"-n", "3", file}, {file, "-n3"}}) {
        const Outcome run = RunCli(args);
        EXPECT_EQ(run.status, kExitReport);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(ReportCliTest, StandardInputIsReadWithAndWithoutCount)
{
    const std::string expected = ExpectedReport(kThreeModels, 3, "-");
    EXPECT_NE(expected.find("File: -" + kEnd), std::string::npos);

    for (const auto& args : {std::vector<std::string>{"-"}, {"-n", "3", "-"}}) {
        const Outcome run = RunCli(args, kThreeModels);
        EXPECT_EQ(run.status, kExitReport);
        EXPECT_EQ(run.out, expected);
    }
}

TEST_F(ReportCliTest, PosteriorsAgreeWithPublishedAkaikeWeights)
{
    // Wagenmakers and Farrell (2004), Table 1: the weights follow from the differences
    // exactly as the BIC posteriors do.
    const Outcome run =
        RunCli({"--format", "csv", "-"}, "A1,204\nA2,202\nA3,206\nA4,206\nA5,214\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 5u);

    const double published[] = {0.2242, 0.6094, 0.0825, 0.0825, 0.0015};
    const char* const ranks[] = {"2", "1", "3", "4", "5"};
    // ΔBIC 2 lies on the first boundary and stays weak.
    const char* const grades[] = {"weak", "weak", "positive", "positive", "very strong"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][kName]);
        EXPECT_NEAR(ParseDouble(rows[i][kPosterior]), published[i], 0.00005);
        EXPECT_EQ(rows[i][kRank], ranks[i]);
        EXPECT_EQ(rows[i][kGrade], grades[i]);
    }
    EXPECT_NEAR(ParseDouble(rows[1][kCumulative]), 0.6094, 0.00005);
    EXPECT_NEAR(ParseDouble(rows[0][kCumulative]), 0.6094 + 0.2242, 0.0001);
    EXPECT_NEAR(ParseDouble(rows[4][kCumulative]), 1.0, 1e-12);
}

TEST_F(ReportCliTest, DelimitedNumbersReadBackAsTheExactDoubles)
{
    const std::string data = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\nLONG\t67.8200000001\n";
    const auto records = Read(data, 4);
    const AnalysisResult result = CompareModels(records);

    const Outcome run = RunCli({"--format", "tsv", "-"}, data);
    ASSERT_EQ(run.status, kExitReport) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("rank\tname\tbic\t", 0), 0u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 9u) << line;
        EXPECT_EQ(fields[kName], records[i].name);
        EXPECT_EQ(ParseDouble(fields[kBic]), records[i].bic);
        EXPECT_EQ(ParseDouble(fields[kDelta]), result.deltaBic[i]);
        EXPECT_EQ(ParseDouble(fields[kPosterior]), result.posterior[i]);
        EXPECT_EQ(ParseDouble(fields[kBayes]), result.bayesFactor[i]);
    }
}

TEST_F(ReportCliTest, OverflowingBayesFactorKeepsAFiniteLogarithm)
{
    const std::string data = "best,0.5\nfar,5000\n";
    const double log10Bayes = 4999.5 / (2.0 * std::numbers::ln10);

    const Outcome csv = RunCli({"--format=csv", "-"}, data);
    ASSERT_EQ(csv.status, kExitReport) << csv.err;
    const auto rows = CsvRows(csv.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][kBayes], "Inf");
    EXPECT_EQ(rows[1][kPosterior], "0");
    EXPECT_DOUBLE_EQ(ParseDouble(rows[1][kLog10Bayes]), log10Bayes);
    EXPECT_EQ(rows[0][kLog10Bayes], "0");

    const Outcome json = RunCli({"--format", "json", "-"}, data);
    ASSERT_EQ(json.status, kExitReport) << json.err;
    const auto objects = ParseJson(json.out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[1].at("bayes_factor").is_null());
    EXPECT_DOUBLE_EQ(objects[1].at("log10_bayes_factor").get<double>(), log10Bayes);
}

TEST_F(ReportCliTest, CsvQuotesANameWithAQuoteAndEndsRecordsWithCrLf)
{
    const Outcome run = RunCli({"--format", "csv", "-"}, "say \"hi\"\t10\nplain\t12\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    EXPECT_NE(run.out.find("1,\"say \"\"hi\"\"\",10,0,"), std::string::npos) << run.out;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][kName], "say \"hi\"");
    EXPECT_EQ(rows[1][kName], "plain");
}

TEST_F(ReportCliTest, JsonEscapesNamesAndCarriesEveryField)
{
    // Names hold whatever lies before the first tab or comma, control characters too.
    const std::string data = std::string("a\x01\\\"\xC3\xA9\t3\n") + "b\x1F\t1\n";
    const Outcome run = RunCli({"--format", "json", "-"}, data);
    ASSERT_EQ(run.status, kExitReport) << run.err;
    EXPECT_NE(run.out.find(R"("a\u0001\\\"é")"), std::string::npos) << run.out;

    const auto objects = ParseJson(run.out);
    ASSERT_TRUE(objects.is_array());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].at("name"), "a\x01\\\"\xC3\xA9");
    EXPECT_EQ(objects[1].at("name"), "b\x1F");
    EXPECT_EQ(objects[0].at("rank"), 2);
    EXPECT_EQ(objects[0].at("delta_bic").get<double>(), 2.0);
    EXPECT_EQ(objects[0].at("evidence"), "weak");
    EXPECT_EQ(objects[0].size(), 9u);
}

TEST_F(ReportCliTest, SortListsByRankWithTiesInFileOrder)
{
    const std::string data = "c,30\nt1,10\na,20\nt2,10\n";
    const Outcome fileOrder = RunCli({"--format", "csv", "-"}, data);
    const Outcome byRank = RunCli({"--format", "csv", "--sort", "-"}, data);
    ASSERT_EQ(byRank.status, kExitReport) << byRank.err;

    std::vector<std::string> names;
    std::vector<std::string> ranks;
    double previous = 0.0;
    for (const auto& row : CsvRows(byRank.out)) {
        names.push_back(row[kName]);
        ranks.push_back(row[kRank]);
        const double cumulative = ParseDouble(row[kCumulative]);
        EXPECT_GE(cumulative, previous);
        previous = cumulative;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"t1", "t2", "a", "c"}));
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_NEAR(previous, 1.0, 1e-12);

    std::vector<std::string> fileNames;
    for (const auto& row : CsvRows(fileOrder.out)) {
        fileNames.push_back(row[kName]);
    }
    EXPECT_EQ(fileNames, (std::vector<std::string>{"c", "t1", "a", "t2"}));
}

std::string Lines(int count, const std::string& tail = "")
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "M" + std::to_string(i) + "\t" + std::to_string(100 + i) + "\n";
    }
    return text + tail;
}

TEST_F(ReportCliTest, WithoutCountTheModelsRunToTheLastNonBlankLine)
{
    const struct {
        const char* meaning;
        std::string data;
        int status;
        std::size_t models;
        std::string message;
    } cases[] = {
        {"trailing empty lines are dropped", "A\t1\nB\t2\n\n\n", kExitReport, 2, ""},
        {"a blank line inside the set is a model", "A\t1\n\nB\t2\n", kExitReport, 3,
         "BIC value of zero. Results are probably invalid. Check the data." + kEnd},
        {"lines of spaces and tabs at the end are blank", "A\t1\nB\t2\n \t \n\t\n", kExitReport, 2,
         ""},
        {"CR line ends", "A\t1\rB\t2\r\r", kExitReport, 2, ""},
        {"99 models and blank lines after them", Lines(99, std::string(500, '\n')), kExitReport, 99,
         ""},
        {"one model", "A\t1\n\n", kExitDataProblem, 0,
         "Standard input holds 1 model; a set needs 2 to 99 models." + kEnd},
        {"no data", "", kExitDataProblem, 0,
         "Standard input holds 0 models; a set needs 2 to 99 models." + kEnd},
        {"a 100th model after blank lines", Lines(98, "\n  \nX\t1\n"), kExitDataProblem, 0,
         "Standard input holds more than 99 models. Give their number with -n N to read only "
         "the first N lines." +
             kEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const Outcome run = RunCli({"--format", "csv", "-"}, c.data);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        if (c.status == kExitReport) {
            EXPECT_EQ(CsvRows(run.out).size(), c.models);
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

// Model lines without end, as from a program that never stops writing.
class EndlessModels final : public std::streambuf {
protected:
    int_type underflow() override
    {
        setg(m_line, m_line, m_line + sizeof m_line - 1);
        return traits_type::to_int_type(m_line[0]);
    }

private:
    char m_line[8] = "M\t12.5\n";
};

TEST_F(ReportCliTest, EndlessInputIsRefusedOnceTheHundredthModelIsSeen)
{
    EndlessModels endless;
    std::istream in(&endless);
    const Outcome run = RunCliWith({"-"}, in);
    EXPECT_EQ(run.status, kExitDataProblem);
    EXPECT_NE(run.err.find("more than 99 models"), std::string::npos) << run.err;
}

TEST_F(ReportCliTest, CountOptionGoesThroughTheWindowsChecks)
{
    const std::string data = Lines(6);
    const std::string empty = "Please enter the number of models in the set (2-99)." + kEnd;
    const std::string invalid = "Please enter a valid number of models in the set (2-99)." + kEnd;
    const struct {
        const char* meaning;
        std::string count;
        int status;
        std::string err;
        std::size_t models;
    } cases[] = {
        {"empty value", "", kExitUsage, empty, 0},
        {"below two", "1", kExitUsage, invalid, 0},
        {"above 99", "100", kExitUsage, invalid, 0},
        {"99.5 is above 99", "99.5", kExitUsage, invalid, 0},
        {"not a number", "abc", kExitUsage, invalid, 0},
        {"a blank is not empty", " 5", kExitUsage, invalid, 0},
        {"fraction is cut", "2.9", kExitReport, "", 2},
        {"leading zero", "05", kExitReport, "", 5},
        {"more than the file holds reads empty models", "8", kExitReport,
         "BIC value of zero. Results are probably invalid. Check the data." + kEnd, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const Outcome run = RunCli({"--format", "csv", "-n", c.count, "-"}, data);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        if (c.status == kExitReport) {
            EXPECT_EQ(CsvRows(run.out).size(), c.models);
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST_F(ReportCliTest, DataMessagesAreTheWindowsOwn)
{
    const Outcome zero = RunCli({"-"}, "A\t0\nB\t5\n");
    EXPECT_EQ(zero.status, kExitReport);
    EXPECT_EQ(zero.err, "BIC value of zero. Results are probably invalid. Check the data." + kEnd);
    EXPECT_EQ(zero.out, ExpectedReport("A\t0\nB\t5\n", 2, "-"));

    const Outcome none = RunCli({"-"}, "A\t99999999999\nB\t100000000000\n");
    EXPECT_EQ(none.status, kExitDataProblem);
    EXPECT_EQ(none.err, "Sorry, can't find low BIC value. Check the data." + kEnd);
    EXPECT_EQ(none.out, "");
}

TEST_F(ReportCliTest, FileProblemsEndWithAMessageNamingTheFile)
{
    const std::string missing = (m_folder.Path() / "absent.txt").string();
    const std::string folder = m_folder.Path().string();
    auto opened = OpenFileLines(folder);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(opened));
    const std::string folderMessage = std::get<FileProblem>(opened).message + kEnd;

    for (const auto& count : {std::vector<std::string>{}, {"-n", "3"}}) {
        auto args = count;
        args.push_back(missing);
        const Outcome absent = RunCli(args);
        EXPECT_EQ(absent.status, kExitDataProblem);
        EXPECT_EQ(absent.err, "The file \"" + missing + "\" was not found." + kEnd);
        EXPECT_EQ(absent.out, "");

        args.back() = folder;
        const Outcome notAFile = RunCli(args);
        EXPECT_EQ(notAFile.status, kExitDataProblem);
        EXPECT_EQ(notAFile.err, folderMessage);
    }
}

TEST_F(ReportCliTest, ReadErrorIsNotTakenForTheEndOfTheData)
{
    FailingAfterText failing("A\t1\nB\t2\n");
    std::istream in(&failing);
    const Outcome run = RunCliWith({"-"}, in);
    EXPECT_EQ(run.status, kExitDataProblem);
    EXPECT_EQ(run.err, "The file \"-\" could not be read to the end." + kEnd);
    EXPECT_EQ(run.out, "");
}

TEST_F(ReportCliTest, UsageProblemsExitWithTwo)
{
    const std::string file = m_folder.Write("models.txt", kThreeModels);
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"no file", {}, "missing FILE"},
        {"two files", {file, file}, "one FILE only"},
        {"unknown option", {"--verbose", file}, "unknown option '--verbose'"},
        {"-n without value", {file, "-n"}, "option -n needs a value"},
        {"unknown format", {"--format", "xml", file}, "unknown format 'xml'"},
        {"sorting the report", {"--sort", file}, "--sort needs --format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.err.rfind("selvane-report: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST(ParseArgumentsTest, OptionsAndFileInAnyOrder)
{
    const auto parsed = cli::ParseArguments({"data.txt", "--sort", "--format", "json", "-n7"});
    ASSERT_TRUE(std::holds_alternative<cli::Options>(parsed));
    const auto& options = std::get<cli::Options>(parsed);
    EXPECT_EQ(options.file, "data.txt");
    EXPECT_EQ(options.countText, "7");
    EXPECT_EQ(options.format, cli::OutputFormat::Json);
    EXPECT_TRUE(options.byRank);

    // After "--" a name that looks like an option is a file.
    const auto dashed = cli::ParseArguments({"--", "-n"});
    ASSERT_TRUE(std::holds_alternative<cli::Options>(dashed));
    EXPECT_EQ(std::get<cli::Options>(dashed).file, "-n");
    EXPECT_FALSE(std::get<cli::Options>(dashed).countText);
}

TEST_F(ReportCliTest, HelpStatesFormatsGradesAndExitCodes)
{
    const Outcome run = RunCli({"--help"});
    EXPECT_EQ(run.status, kExitReport);
    EXPECT_EQ(run.err, "");
    for (const char* part : {"Usage: selvane-report", "--format", "--sort", "RFC 4180",
                             "2 <  delta_bic <= 6", "10 < delta_bic", "Exit status"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

TEST_F(ReportCliTest, FailedOutputIsNotReportedAsSuccess)
{
    std::istringstream in(kThreeModels);
    std::ostream broken(nullptr);
    std::ostringstream err;
    const int status = cli::Main({"-"}, {in, broken, err}, [] { return kMoment; });
    EXPECT_EQ(status, kExitDataProblem);
    EXPECT_NE(err.str().find("could not be written"), std::string::npos);
}

} // namespace
} // namespace selvane::test

#include "cli/ReportCli.h"

#include "analysis/LineEnd.h"
#include "analysis/Report.h"
#include "analysis/Statistics.h"
#include "analysis/TextLines.h"
#include "cli/QuotedFields.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/FailingStream.h"
#include "tests/support/PipeWriter.h"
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

TEST_F(ReportCliTest, CountOptionTakesAWholeNumberFrom2To99)
{
    const std::string data = Lines(6);
    const struct {
        const char* meaning;
        std::string count;
        std::size_t models; // 0: refused
    } cases[] = {
        {"two", "2", 2},
        {"99", "99", 99},
        {"leading zero", "05", 5},
        {"empty value", "", 0},
        {"below two", "1", 0},
        {"above 99", "100", 0},
        {"a fraction", "2.9", 0},
        {"trailing letters", "3abc", 0},
        {"a blank before it", " 5", 0},
        {"a sign", "+5", 0},
        {"negative", "-5", 0},
        {"too long for an int", "99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        for (const auto& args : {std::vector<std::string>{"-n", c.count, "--format=csv", "-"},
                                 {"-n" + c.count, "--format=csv", "-"}}) {
            if (c.count.empty() && args.size() == 3) {
                continue; // a bare "-n" would take the next argument as its value
            }
            const Outcome run = RunCli(args, data);
            if (c.models == 0) {
                EXPECT_EQ(run.status, kExitUsage);
                EXPECT_EQ(run.err, "selvane-report: -n takes a whole number of models from 2 to "
                                   "99, not '" +
                                       c.count + "'" + kEnd +
                                       "Try 'selvane-report --help' for more information." + kEnd);
                EXPECT_EQ(run.out, "");
            } else {
                EXPECT_EQ(run.status, kExitReport) << run.err;
                EXPECT_EQ(CsvRows(run.out).size(), c.models);
            }
        }
    }
}

TEST_F(ReportCliTest, WithCountTheWindowsReadingHoldsByteForByte)
{
    // What the reading without -n treats differently: headers, quotes, short files.
    const struct {
        const char* meaning;
        std::string data;
        int count;
    } cases[] = {
        {"a header is model 1", "Model\tBIC\nNCM\t67.82\nDUM\t74.15\n", 3},
        {"quotes stay in the name and a comma in quotes separates",
         "\"NCM\",67.82\n\"a, b\",74.15\n\"CXM\",\"72.03\"\n", 3},
        {"fewer lines than -n", "NCM\t67.82\nDUM\t74.15\n", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const std::string file = m_folder.Write("models.txt", c.data);
        const Outcome run = RunCli({"-n", std::to_string(c.count), file});
        EXPECT_EQ(run.status, kExitReport) << run.err;
        EXPECT_EQ(run.out, ExpectedReport(c.data, c.count, file));
    }
}

TEST_F(ReportCliTest, WithoutCountAHeaderLineIsSkipped)
{
    const struct {
        const char* meaning;
        std::string data;
        std::vector<std::string> names; // empty: refused, too few models
    } cases[] = {
        {"column names", "Model,BIC\nm1,10\nm2,12\n", {"m1", "m2"}},
        {"quoted column names as R writes them",
         "\"name\",\"bic\"\n\"m1\",10\n\"m2\",12\n",
         {"m1", "m2"}},
        {"tab-separated column names", "Model\tBIC\nm1\t10\nm2\t12\n", {"m1", "m2"}},
        {"a blank line among the models does not hide the header",
         "Model,BIC\nm1,10\n\nm2,12\n",
         {"m1", "", "m2"}},
        {"a first line with a number is a model", "m1,10\nm2,12\n", {"m1", "m2"}},
        {"a first line with a blank before its number is a model, not a header",
         "m1, 10\nm2,12\n",
         {"m1", "m2"}},
        {"a later line without a number keeps the first line a model",
         "Model,BIC\nm1,NA\nm2,12\n",
         {"Model", "m1", "m2"}},
        {"a blank first line is a model", "\nm1,10\nm2,12\n", {"", "m1", "m2"}},
        {"a header with one model is too few", "Model,BIC\nm1,10\n", {}},
        {"a header and 99 models", "Model,BIC\n" + Lines(99), std::vector<std::string>(99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const Outcome run = RunCli({"--format", "csv", "-"}, c.data);
        if (c.names.empty()) {
            EXPECT_EQ(run.status, kExitDataProblem);
            EXPECT_EQ(run.err, "Standard input holds 1 model; a set needs 2 to 99 models." + kEnd);
            continue;
        }
        EXPECT_EQ(run.status, kExitReport) << run.err;
        const auto rows = CsvRows(run.out);
        ASSERT_EQ(rows.size(), c.names.size());
        if (c.names.size() < 10) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i][kName], c.names[i]);
            }
        } else {
            EXPECT_EQ(rows.front()[kName], "M1");
        }
    }
}

TEST(QuotedFieldsTest, FieldsAreReadAsRfc4180WritesThem)
{
    const struct {
        const char* meaning;
        std::string line;
        std::string name;
        std::string bic;
        bool wellQuoted;
    } cases[] = {
        {"quoted name", "\"m1\",123.4", "m1", "123.4", true},
        {"doubled quote and comma inside quotes", "\"a \"\"b\"\", c\",12.5", "a \"b\", c", "12.5",
         true},
        {"tab inside quotes", "\"x\ty\"\t3", "x\ty", "3", true},
        {"quoted BIC", "\"m1\",\"12.5\",\"x\"", "m1", "12.5", true},
        {"empty quoted name", "\"\",7", "", "7", true},
        {"unquoted name keeps its quotes", "say \"hi\",10", "say \"hi\"", "10", true},
        {"a blank before the quote leaves the field unquoted", " \"m1\",5", " \"m1\"", "5", true},
        {"no separator", "\"m1\"", "m1", "", true},
        {"quote left open runs to the line end", "\"open,5", "open,5", "", false},
        {"text after the closing quote is kept", "\"ab\"cd,5", "abcd", "5", false},
        {"an open quote in the BIC field", "m1,\"5", "m1", "5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const cli::QuotedLine read = cli::SplitQuotedLine(c.line);
        EXPECT_EQ(read.name, c.name);
        EXPECT_EQ(read.bic, c.bic);
        EXPECT_EQ(read.wellQuoted, c.wellQuoted);
    }
}

TEST_F(ReportCliTest, WithoutCountQuotedNamesAreUnquotedAndCut)
{
    const Outcome run =
        RunCli({"--format", "json", "-"}, "\"a \"\"b\"\", c\",12.5\n\"long name here\",\"10\"\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    const auto objects = ParseJson(run.out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].at("name"), "a \"b\", c");
    EXPECT_EQ(objects[0].at("bic").get<double>(), 12.5);
    EXPECT_EQ(objects[1].at("name"), "long nam");
    EXPECT_EQ(objects[1].at("bic").get<double>(), 10.0);
}

TEST_F(ReportCliTest, StrictTurnsSignsOfMisreadDataIntoErrors)
{
    const std::string zero = "BIC value of zero. Results are probably invalid. Check the data.";
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::string data;
        std::string err; // under --strict; empty: the data passes
    } cases[] = {
        {"the zero-BIC warning", {}, "A,0\nB,5\n", zero},
        {"fewer lines than -n",
         {"-n", "4"},
         "A,1\nB,2\nC,3\n",
         "-: the data ends after 3 lines, but -n asks for 4 models."},
        {"a blank line among the models",
         {},
         "A,1\n \nB,2\n",
         "-:2: a blank line among the models reads as a model with no name and BIC 0."},
        {"a blank line within -n",
         {"-n", "3"},
         "A,1\nB,2\n\n",
         "-:3: a blank line among the models reads as a model with no name and BIC 0."},
        {"a BIC field of letters", {}, "A,1\nB,NA\n", "-:2: the BIC field \"NA\" is not a number."},
        {"an exponent that the reader cuts",
         {},
         "A,1.5e3\nB,2\n",
         "-:1: the BIC field \"1.5e3\" is not a number."},
        {"a missing BIC field",
         {"-n", "2"},
         "A,1\nB\n",
         "-:2: the BIC field \"\" is not a number."},
        {"a long field is shown by its head",
         {},
         "A,1\nB," + std::string(40, 'x') + "\n",
         "-:2: the BIC field \"" + std::string(24, 'x') + "...\" is not a number."},
        {"a misquoted field",
         {},
         "A,1\n\"B\"x,2\n",
         "-:2: a quote is left open or followed by more text before the next tab or comma."},
        {"every sign is listed",
         {},
         "A,1\n\nB,x\n",
         "-:2: a blank line among the models reads as a model with no name and BIC 0." + kEnd +
             "-:3: the BIC field \"x\" is not a number."},
        {"clean data", {}, "A,1\nB,2\n", ""},
        {"a header, quotes and trailing blank lines",
         {},
         "\"n\",\"b\"\n\"A\",1\n\"B\",2  \n\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        auto args = c.args;
        args.insert(args.end(), {"--format", "csv", "-"});
        const Outcome lenient = RunCli(args, c.data);
        EXPECT_EQ(lenient.status, kExitReport) << lenient.err;
        EXPECT_FALSE(lenient.out.empty());

        args.insert(args.begin(), "--strict");
        const Outcome strict = RunCli(args, c.data);
        if (c.err.empty()) {
            EXPECT_EQ(strict.status, kExitReport);
            EXPECT_EQ(strict.out, lenient.out);
            EXPECT_EQ(strict.err, lenient.err);
        } else {
            EXPECT_EQ(strict.status, kExitDataProblem);
            EXPECT_EQ(strict.err, c.err + kEnd);
            EXPECT_EQ(strict.out, "");
        }
    }
}

#ifndef _WIN32
TEST_F(ReportCliTest, PipesAreReadAsFiles)
{
    const std::string data = "A,1\nB,2\n";
    for (const auto& count : {std::vector<std::string>{}, {"-n", "2"}}) {
        const PipeWriter named(Utf8(m_folder.Path() / ("pipe" + std::to_string(count.size()))),
                               data);
        const FilledPipe substituted(data);
        for (const std::string& path : {named.Path(), substituted.Path()}) {
            SCOPED_TRACE(path);
            auto args = count;
            args.insert(args.end(), {"--format", "csv", path});
            const Outcome run = RunCli(args);
            EXPECT_EQ(run.status, kExitReport) << run.err;
            EXPECT_EQ(CsvRows(run.out).size(), 2u);
        }
    }
}
#endif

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
    const OpenedLines opened = OpenDataFile(folder);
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
        {"--format without value", {file, "--format"}, "option --format needs a value"},
        {"unknown format", {"--format", "xml", file}, "unknown format 'xml'"},
        {"unknown format attached", {"--format=xml", file}, "unknown format 'xml'"},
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
    EXPECT_EQ(options.count, 7);
    EXPECT_EQ(options.format, cli::OutputFormat::Json);
    EXPECT_TRUE(options.byRank);

    // After "--" a name that looks like an option is a file.
    const auto dashed = cli::ParseArguments({"--", "-n"});
    ASSERT_TRUE(std::holds_alternative<cli::Options>(dashed));
    EXPECT_EQ(std::get<cli::Options>(dashed).file, "-n");
    EXPECT_FALSE(std::get<cli::Options>(dashed).count);
}

TEST_F(ReportCliTest, HelpStatesFormatsGradesAndExitCodes)
{
    const Outcome run = RunCli({"--help"});
    EXPECT_EQ(run.status, kExitReport);
    EXPECT_EQ(run.err, "");
    for (const char* part :
         {"Usage: selvane-report", "--format", "--sort", "--strict", "header", "quoted", "RFC 4180",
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

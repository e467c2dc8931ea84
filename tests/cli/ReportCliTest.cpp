/*
 * Drives selvane-report's entry point cli::Main inside the test process, with string streams for
 * its input and output and a clock that always gives kMoment, and checks its exit status, standard
 * output and standard error. RunCli and RunCliWith are the only way the tests reach Main.
 * ExpectedReport builds the window's report from the same data with the analysis library's own
 * reader, comparison and report builder, so the default output can be compared byte for byte.
 * CsvRows parses csv output and checks its header, and the Field enum names its columns by
 * position. The tests cover reading with and without -n, every output format, --strict, evidence
 * options and priors, usage errors, file and stream failures, help and version.
 */
#include "cli/ReportCli.h"

#include "analysis/Version.h"
#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/TableReader.h"
#include "analysis/run/Report.h"
#include "analysis/run/Statistics.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/TextLines.h"
#include "cli/Options.h"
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

// Every expected message and report line ends with this text, so the tests follow whatever line
// end the program writes.
const std::string kEnd(kLineEnd);
// The fixed moment given both to Main, through the clock lambda, and to BuildReport, so the Date
// line matches without depending on the real clock or the locale.
const cli::DateTimeText kMoment{"13/12/2024", "14:30"};

// Main's results as seen by a test; status stays -1 only if it is never assigned.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Takes the input stream from the caller so that a test can hand in a stream whose buffer fails
// part way (see ReadErrorIsNotTakenForTheEndOfTheData).
Outcome RunCliWith(const std::vector<std::string>& args, std::istream& in)
{
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    // Main gets the arguments without the program name, the three streams and a callback for the
    // date and time; its return value is the exit status.
    outcome.status = cli::Main(args, {in, out, err}, [] { return kMoment; });
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// Input defaults to empty: tests that name a file never read standard input, and "-" with no input
// gives the "no models" message.
Outcome RunCli(const std::vector<std::string>& args, const std::string& input = "")
{
    std::istringstream in(input);
    return RunCliWith(args, in);
}

// Reads as the window reads: ReadModelFile takes exactly `count` models from the lines.
std::vector<ModelRecord> Read(const std::string& text, int count)
{
    std::istringstream in(text);
    StreamLineSource lines(in);
    return ReadModelFile(lines, count);
}

// The report is its body followed by its closing; fileName is what the File: line shows, "-" for
// standard input.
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
    // ParseCsv already fails the test on malformed text; returning early on an empty result keeps
    // front() and erase() off an empty vector.
    auto records = ParseCsv(csv);
    EXPECT_FALSE(records.empty());
    if (records.empty()) {
        return records;
    }
    // Eighteen columns in this order; the Field enum and every row index below rely on it.
    EXPECT_EQ(records.front(), (std::vector<std::string>{
                                   "rank", "name", "bic", "delta_bic", "posterior", "bayes_factor",
                                   "log10_bayes_factor", "cumulative_posterior", "evidence",
                                   "parameters", "prior", "log10_posterior", "in_confidence_set",
                                   "tied", "n", "log_likelihood", "sabic", "caic"}));
    // With the header gone, rows[0] is the first model in output order.
    records.erase(records.begin());
    return records;
}

// Column positions in the csv and tsv header, for the first 14 of its 18 columns; the later ones
// are looked up by name in JSON instead.
enum Field {
    kRank,
    kName,
    kBic,
    kDelta,
    kPosterior,
    kBayes,
    kLog10Bayes,
    kCumulative,
    kGrade,
    kParameters,
    kPrior,
    kLog10Posterior,
    kInSet,
    kTied,
};

// Each test gets its own temporary folder; Write returns the path as a string, used both as the
// argument and as the expected File: line.
class ReportCliTest : public testing::Test {
protected:
    TempDir m_folder;
};

// Three models, tab separated; NCM has the lowest BIC.
const std::string kThreeModels = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n";

TEST_F(ReportCliTest, DefaultOutputIsTheWindowsReportByteForByte)
{
    const std::string file = m_folder.Write("models.txt", kThreeModels);
    const std::string expected = ExpectedReport(kThreeModels, 3, file);

    // The same report must come from a bare file, from "-n 3" before it and from "-n3" attached
    // after it.
    for (const auto& args : {std::vector<std::string>{file}, {"-n", "3", file}, {file, "-n3"}}) {
        const Outcome run = RunCli(args);
        EXPECT_EQ(run.status, kExitReport);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(ReportCliTest, StandardInputIsReadWithAndWithoutCount)
{
    // The window's report of standard input names it "-", and the check below makes sure that name
    // really appears.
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
    // Ranks by BIC: A2 first, A1 second, the equal A3 and A4 third and fourth in file order, A5
    // last.
    const char* const ranks[] = {"2", "1", "3", "4", "5"};
    // ΔBIC 2 lies on the first boundary and stays weak; the best model is the reference.
    const char* const grades[] = {"weak", "reference", "positive", "positive", "very strong"};
    // Only A3 and A4 share a BIC, so only they are tied.
    const char* const tied[] = {"FALSE", "FALSE", "TRUE", "TRUE", "FALSE"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][kName]);
        EXPECT_NEAR(ParseDouble(rows[i][kPosterior]), published[i], 0.00005);
        EXPECT_EQ(rows[i][kRank], ranks[i]);
        EXPECT_EQ(rows[i][kGrade], grades[i]);
        EXPECT_EQ(rows[i][kTied], tied[i]);
        // No prior is given, so each of the five models gets 1/5.
        EXPECT_DOUBLE_EQ(ParseDouble(rows[i][kPrior]), 0.2);
    }
    EXPECT_NEAR(ParseDouble(rows[1][kCumulative]), 0.6094, 0.00005);
    EXPECT_NEAR(ParseDouble(rows[0][kCumulative]), 0.6094 + 0.2242, 0.0001);
    // The last cumulative posterior is written as exactly "1", the shortest text for the double
    // 1.0.
    EXPECT_EQ(rows[4][kCumulative], "1");
    // 0.6094 + 0.2242 + 0.0825 reaches 0.95 only with the fourth model.
    EXPECT_EQ(rows[3][kInSet], "TRUE");
    // A5 falls outside the set, since the four before it already reach the level.
    EXPECT_EQ(rows[4][kInSet], "FALSE");
}

TEST_F(ReportCliTest, DelimitedNumbersReadBackAsTheComputedDoubles)
{
    // LONG differs from NCM only far past the usual decimals, so the check can pass only if the
    // tsv writes each number with full precision.
    const std::string data = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\nLONG\t67.8200000001\n";
    // std::get throws, and so fails the test, if Compute gave a problem rather than a table; {}
    // takes the default evidence options.
    const ModelTable table = ReadCarefully(data);
    const auto evidence = std::get<EvidenceTable>(EvidenceTable::Compute(table, {}));

    const Outcome run = RunCli({"--format", "tsv", "-"}, data);
    ASSERT_EQ(run.status, kExitReport) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    // rfind with position 0 is a starts-with check on the header line.
    EXPECT_EQ(line.rfind("rank\tname\tbic\t", 0), 0u);
    for (std::size_t i = 0; i < table.models.size(); ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        // Padding to 14 fields keeps the Field indexes in range even if a line came out short.
        fields.resize(14);
        // Without --sort rows come in file order, so position i of the table is line i of the
        // output.
        const EvidenceRow row = evidence.ByPosition(i);
        EXPECT_EQ(fields[kName], table.models[i].name);
        // Exact equality: each text must read back to the very double that Compute produced.
        EXPECT_EQ(ParseDouble(fields[kBic]), table.models[i].bic);
        EXPECT_EQ(ParseDouble(fields[kDelta]), row.deltaBic);
        EXPECT_EQ(ParseDouble(fields[kPosterior]), row.posterior);
        EXPECT_EQ(ParseDouble(fields[kBayes]), row.bayesFactor);
        EXPECT_EQ(ParseDouble(fields[kLog10Posterior]), row.log10Posterior);
    }
}

TEST_F(ReportCliTest, OverflowingBayesFactorKeepsAFiniteLogarithm)
{
    // ΔBIC is 4999.5, so the Bayes factor exp(2499.75) is far beyond the largest double and
    // becomes infinite, while the posterior rounds to 0.
    const std::string data = "best,0.5\nfar,5000\n";
    // log10 of the Bayes factor is (ΔBIC/2)/ln 10 = 2499.75/2.3026 ≈ 1085.6, finite although the
    // factor is not.
    const double log10Bayes = 4999.5 / (2.0 * std::numbers::ln10);

    const Outcome csv = RunCli({"--format=csv", "-"}, data);
    ASSERT_EQ(csv.status, kExitReport) << csv.err;
    const auto rows = CsvRows(csv.out);
    ASSERT_EQ(rows.size(), 2u);
    // The csv writes the infinite factor as "Inf"; the log10 posterior is the negative of the
    // log10 factor here.
    EXPECT_EQ(rows[1][kBayes], "Inf");
    EXPECT_EQ(rows[1][kPosterior], "0");
    EXPECT_DOUBLE_EQ(ParseDouble(rows[1][kLog10Bayes]), log10Bayes);
    EXPECT_DOUBLE_EQ(ParseDouble(rows[1][kLog10Posterior]), -log10Bayes);
    // The best model is its own reference, so its log10 Bayes factor is 0.
    EXPECT_EQ(rows[0][kLog10Bayes], "0");

    const Outcome json = RunCli({"--format", "json", "-"}, data);
    ASSERT_EQ(json.status, kExitReport) << json.err;
    const auto objects = ParseJson(json.out);
    ASSERT_EQ(objects.size(), 2u);
    // JSON has no infinity, so the factor is null while its logarithm stays a number.
    EXPECT_TRUE(objects[1].at("bayes_factor").is_null());
    EXPECT_DOUBLE_EQ(objects[1].at("log10_bayes_factor").get<double>(), log10Bayes);

    const Outcome table = RunCli({"--format", "table", "-"}, data);
    // The table shows the row of far with its BIC and ΔBIC, and "Inf" must not appear anywhere in
    // it.
    EXPECT_NE(table.out.find("  2  far    5000  4999.50  0.5000  "), std::string::npos)
        << table.out;
    EXPECT_EQ(table.out.find("Inf"), std::string::npos);
}

TEST_F(ReportCliTest, CsvQuotesANameWithAQuoteAndEndsRecordsWithCrLf)
{
    // The name holds double quotes; a tab separates it from the BIC.
    const Outcome run = RunCli({"--format", "csv", "-"}, "say \"hi\"\t10\nplain\t12\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    // The quoted field doubles each inner quote, and the row starts with rank 1, BIC 10 and ΔBIC
    // 0.
    EXPECT_NE(run.out.find("1,\"say \"\"hi\"\"\",10,0,"), std::string::npos) << run.out;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][kName], "say \"hi\"");
    EXPECT_EQ(rows[1][kName], "plain");
}

TEST_F(ReportCliTest, CsvQuotesANameWithBlanksAtItsEnds)
{
    // Unquoted, the blanks would be lost to any reader of the records, Selvane's too.
    const Outcome run = RunCli({"--format", "csv", "-"}, "model,BIC\n\" a\",10\n\"b \",12\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    // The input has a header line and quoted names whose blanks at their ends must survive into
    // the quoted output fields.
    EXPECT_NE(run.out.find(",\" a\","), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(",\"b \","), std::string::npos) << run.out;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][kName], " a");
    EXPECT_EQ(rows[1][kName], "b ");
}

TEST_F(ReportCliTest, JsonEscapesNamesAndCarriesEveryField)
{
    // Read as the window reads, names hold whatever lies before the first tab or comma,
    // control characters too.
    const std::string data = std::string("a\x01\\\"\xC3\xA9\t3\n") + "b\x1F\t1\n";
    // With -n the window's reading applies, so each name is every byte before the first tab: a
    // control character, a backslash, a quote and a two-byte UTF-8 letter.
    const Outcome run = RunCli({"-n", "2", "--format", "json", "-"}, data);
    ASSERT_EQ(run.status, kExitReport) << run.err;
    EXPECT_NE(run.out.find(R"("a\u0001\\\"é")"), std::string::npos) << run.out;

    const auto objects = ParseJson(run.out);
    ASSERT_TRUE(objects.is_array());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].at("name"), "a\x01\\\"\xC3\xA9");
    EXPECT_EQ(objects[1].at("name"), "b\x1F");
    // BIC 3 against 1 gives ΔBIC 2: rank 2 and "weak", as in the published case above.
    EXPECT_EQ(objects[0].at("rank"), 2);
    EXPECT_EQ(objects[0].at("delta_bic").get<double>(), 2.0);
    EXPECT_EQ(objects[0].at("evidence"), "weak");
    EXPECT_EQ(objects[1].at("evidence"), "reference");
    // The window's reading gives no parameter counts, so parameters, and caic with it, are null.
    EXPECT_TRUE(objects[0].at("parameters").is_null());
    // The best posterior is 1/(1 + exp(-1)) ≈ 0.731, below the level, so both models are in the
    // set.
    EXPECT_EQ(objects[0].at("in_confidence_set"), true);
    EXPECT_TRUE(objects[0].at("caic").is_null());
    // Each object carries all 18 fields that the csv header names.
    EXPECT_EQ(objects[0].size(), 18u);
}

TEST_F(ReportCliTest, SortListsByRankWithTiesInFileOrder)
{
    // t1 and t2 share the lowest BIC, so sorting has to fall back on file order.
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
    // By rank the ties keep their file order, t1 before t2.
    EXPECT_EQ(names, (std::vector<std::string>{"t1", "t2", "a", "c"}));
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3", "4"}));
    // The cumulative posterior never falls and ends at exactly 1.0.
    EXPECT_EQ(previous, 1.0);

    std::vector<std::string> fileNames;
    for (const auto& row : CsvRows(fileOrder.out)) {
        fileNames.push_back(row[kName]);
    }
    // Without --sort the rows keep the file's order.
    EXPECT_EQ(fileNames, (std::vector<std::string>{"c", "t1", "a", "t2"}));
}

// Data for `count` models M1, M2, … with BICs 101, 102, …, followed by `tail`.
std::string Lines(int count, const std::string& tail = "")
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "M" + std::to_string(i) + "\t" + std::to_string(100 + i) + "\n";
    }
    return text + tail;
}

TEST_F(ReportCliTest, WithoutCountTheReaderSaysWhatItFoundWithTheLine)
{
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::string data;
        int status;
        std::size_t models;
        std::string err;
    } cases[] = {
        {"a clean file says nothing", {"--format", "csv"}, "A\t1\nB\t2\n\n\n", kExitReport, 2, ""},
        {"notes go to standard error, but for the routine ones",
         {"--format", "csv"},
         "Model,BIC\nA,1\n\nB,2\n",
         kExitReport,
         2,
         "-:3: note: a blank line among the models, skipped." + kEnd},
        {"the table prints its notes under itself",
         {"--format", "table"},
         "A;1,5\nB;2\n",
         kExitReport,
         2,
         ""},
        {"the report reads a semicolon file with decimal commas",
         {},
         "A;1,5\nB;2\n",
         kExitReport,
         2,
         "-:1: note: decimal commas read as decimal points (\"1,5\")." + kEnd},
        {"150 models", {"--format", "csv"}, Lines(150), kExitReport, 150, ""},
        {"a problem names its line",
         {"--format", "csv"},
         "A,1\nB,NA\n",
         kExitDataProblem,
         0,
         "-:2: the BIC \"NA\" is not a number (R writes NA for a value it could not compute): "
         "remove the model or give its value." +
             kEnd},
        {"one model",
         {},
         "A\t1\n\n",
         kExitDataProblem,
         0,
         "-:1: the data holds 1 model; a comparison needs at least 2." + kEnd},
        {"no data",
         {},
         "",
         kExitDataProblem,
         0,
         "-: the data holds no models: it is empty or blank." + kEnd},
    };
    // Every case reads standard input without -n, so the careful reader applies.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        auto args = c.args;
        args.push_back("-");
        const Outcome run = RunCli(args, c.data);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        // A data problem prints nothing on standard output.
        if (c.status != kExitReport) {
            EXPECT_EQ(run.out, "");
        } else if (c.args.empty()) {
            EXPECT_EQ(run.out.find("-: the data"), std::string::npos);
        } else if (c.args[1] == "csv") {
            EXPECT_EQ(CsvRows(run.out).size(), c.models);
        } else {
            EXPECT_NE(run.out.find("  line 1: decimal commas read as decimal points"),
                      std::string::npos)
                << run.out;
        }
    }
}

TEST_F(ReportCliTest, CountOptionTakesAWholeNumberFrom2To99)
{
    // Six lines, yet "99" expects 99 rows: read as the window reads, -n sets the number of models
    // whatever the data holds.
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
        // Each count is given both as a separate value and attached to -n.
        for (const auto& args : {std::vector<std::string>{"-n", c.count, "--format=csv", "-"},
                                 {"-n" + c.count, "--format=csv", "-"}}) {
            if (c.count.empty() && args.size() == 3) {
                continue; // a bare "-n" would take the next argument as its value
            }
            const Outcome run = RunCli(args, data);
            if (c.models == 0) {
                // A refused count is a usage error; the message quotes the value exactly as given,
                // blank, sign and all.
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
    // What the careful reader treats differently: headers, quotes, short files, long names.
    const struct {
        const char* meaning;
        std::string data;
        int count;
    } cases[] = {
        {"a header is model 1", "Model\tBIC\nNCM\t67.82\nDUM\t74.15\n", 3},
        {"quotes stay in the name and a comma in quotes separates",
         "\"NCM\",67.82\n\"a, b\",74.15\n\"CXM\",\"72.03\"\n", 3},
        {"fewer lines than -n", "NCM\t67.82\nDUM\t74.15\n", 4},
        {"a semicolon file with decimal commas", "NCM;67,82\nDUM;74,15\n", 2},
        {"long names are cut", "model_full_a\t67.82\nmodel_full_b\t74.15\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        // Every case uses the same file name, so the File: line is the same and only the data
        // varies.
        const std::string file = m_folder.Write("models.txt", c.data);
        const Outcome run = RunCli({"-n", std::to_string(c.count), file});
        EXPECT_EQ(run.status, kExitReport) << run.err;
        // The window's own reader builds the expected report, so any drift in cutting names,
        // quotes or decimal commas shows here.
        EXPECT_EQ(run.out, ExpectedReport(c.data, c.count, file));
    }
}

TEST_F(ReportCliTest, WithoutCountNamesAreKeptWholeAndUnquoted)
{
    // The careful reader unquotes the first name, turns "" into " and keeps the comma inside the
    // quotes.
    const Outcome run = RunCli({"--format", "json", "-"},
                               "\"a \"\"b\"\", c\",12.5\nmodel_full_a,10\nmodel_full_b,11\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    const auto objects = ParseJson(run.out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].at("name"), "a \"b\", c");
    EXPECT_EQ(objects[1].at("name"), "model_full_a");
    EXPECT_EQ(objects[2].at("name"), "model_full_b");

    // The window's layout has room for 8 characters.
    const Outcome report = RunCli({"-"}, "model_full_a,10\nmodel_full_b,11\n");
    // The report cuts the name to its first 8 characters, followed by a blank, at the start of a
    // line.
    EXPECT_NE(report.out.find(kEnd + "model_fu "), std::string::npos) << report.out;
}

TEST_F(ReportCliTest, StrictTurnsSignsOfMisreadDataIntoErrors)
{
    // The window's message for a zero BIC; without --strict it goes to standard error and the
    // report still appears (see DataMessagesAreTheWindowsOwn).
    const std::string zero = "BIC value of zero. Results are probably invalid. Check the data.";
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::string data;
        std::string err; // under --strict; empty: the data passes
    } cases[] = {
        {"a BIC of 0, read as the window reads", {"-n", "2"}, "A,0\nB,5\n", zero},
        {"a BIC of 0",
         {},
         "m,BIC\nA,0\nB,5\n",
         "-:2: a BIC of exactly 0, which a fitted model hardly ever has: check the data."},
        {"negative BICs, read as the window reads", {"-n", "2"}, "A,-245.1\nB,-240\n", ""},
        {"negative BICs", {}, "m,BIC\nA,-245.1\nB,-240\n", ""},
        {"fewer lines than -n",
         {"-n", "4"},
         "A,1\nB,2\nC,3\n",
         "-: the data ends after 3 lines, but -n asks for 4 models."},
        {"a blank line within -n",
         {"-n", "3"},
         "A,1\nB,2\n\n",
         "-:3: a blank line among the models reads as a model with no name and BIC 0."},
        {"a BIC field of letters",
         {"-n", "2"},
         "A,1\nB,NA\n",
         "-:2: the BIC field \"NA\" is not a number."},
        {"an exponent that the window cuts",
         {"-n", "2"},
         "A,1.5e3\nB,2\n",
         "-:1: the BIC field \"1.5e3\" is not a number."},
        {"every sign is listed",
         {"-n", "3"},
         "A,1\n\nB,x\n",
         "-:2: a blank line among the models reads as a model with no name and BIC 0." + kEnd +
             "-:3: the BIC field \"x\" is not a number."},
        {"a count other than the data's is no doubt without -n", {}, "m,BIC\nA,1\nB,2\n", ""},
        {"bytes that are not UTF-8",
         {},
         "m,BIC\nA\xE9,1\nB,2\n",
         "-:2: bytes that are not UTF-8 text were read as \"\xEF\xBF\xBD\": save the file as "
         "UTF-8 to keep the names as written."},
        {"no header to say which column holds the BIC",
         {},
         "A,1\nB,2\n",
         "-:1: no header: the first field of each line is read as the name and the second as "
         "the BIC, as the window reads them."},
        {"decimal commas between blanks",
         {},
         "   BIC\nA 1,5\nB 2,5\n",
         "-:2: decimal commas read as decimal points (\"1,5\")."},
        {"decimal commas after semicolons are no guess", {}, "m;BIC\nA;1,5\nB;2,5\n", ""},
        {"a name repeated",
         {},
         "m,BIC\nA,1\nA,2\n",
         "-:3: models 1 and 2 (lines 2 and 3) have the same name, \"A\"."},
        {"a header, quotes, a blank line and trailing blank lines",
         {},
         "\"n\",\"BIC\"\n\"A\",1\n\n\"B\",2  \n\n",
         ""},
    };
    // Each case runs twice: first without --strict, which must always succeed with some output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        auto args = c.args;
        args.insert(args.end(), {"--format", "csv", "-"});
        const Outcome lenient = RunCli(args, c.data);
        EXPECT_EQ(lenient.status, kExitReport) << lenient.err;
        EXPECT_FALSE(lenient.out.empty());

        // --strict goes in front of the other options, which Main takes in any order.
        args.insert(args.begin(), "--strict");
        const Outcome strict = RunCli(args, c.data);
        // Data that passes must give exactly the lenient output.
        if (c.err.empty()) {
            EXPECT_EQ(strict.status, kExitReport);
            EXPECT_EQ(strict.out, lenient.out);
        } else {
            // A doubt under --strict is a data problem: every doubt on its own line and no output.
            EXPECT_EQ(strict.status, kExitDataProblem);
            EXPECT_EQ(strict.err, c.err + kEnd);
            EXPECT_EQ(strict.out, "");
        }
    }
}

TEST_F(ReportCliTest, EvidenceOptionsShapeTheTable)
{
    // ΔBIC are 0, 1 and 6; exp(-Δ/2) gives 1, 0.607 and 0.050, posteriors 0.604, 0.366 and 0.030,
    // so the first two already reach 0.970 and m3 stays out at the default level but not at 99.9%.
    const std::string data = "m1,10\nm2,11\nm3,16\n";
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::vector<std::string> priors; // per model, by file order
        std::vector<std::string> evidence;
        std::vector<std::string> inSet;
    } cases[] = {
        {"the defaults",
         {},
         {"0.3333333333333333", "0.3333333333333333", "0.3333333333333333"},
         {"reference", "weak", "positive"},
         {"TRUE", "TRUE", "FALSE"}},
        {"a scale on the Bayes factor",
         {"--scale", "lee-wagenmakers"},
         {},
         {"reference", "anecdotal", "strong"},
         {}},
        {"a level as a percentage", {"--level=99.9%"}, {}, {}, {"TRUE", "TRUE", "TRUE"}},
        {"named priors share the rest equally",
         {"--prior", "m2=0.5"},
         {"0.25", "0.5", "0.25"},
         {},
         {}},
        {"priors for every model are normalised",
         {"--prior", "m1=2", "--prior", "m2=1", "--prior=m3=1"},
         {"0.5", "0.25", "0.25"},
         {},
         {}},
    };
    // Under lee-wagenmakers the Bayes factors exp(0.5) ≈ 1.65 and exp(3) ≈ 20.1 read as anecdotal
    // and strong; m2=0.5 leaves 0.5 for two models, 0.25 each; weights 2, 1, 1 sum to 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        auto args = c.args;
        args.insert(args.end(), {"--format", "csv", "-"});
        const Outcome run = RunCli(args, data);
        ASSERT_EQ(run.status, kExitReport) << run.err;
        const auto rows = CsvRows(run.out);
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // An empty vector in a case means that column is not checked.
            if (!c.priors.empty()) {
                EXPECT_DOUBLE_EQ(ParseDouble(rows[i][kPrior]), ParseDouble(c.priors[i]));
            }
            if (!c.evidence.empty()) {
                EXPECT_EQ(rows[i][kGrade], c.evidence[i]);
            }
            if (!c.inSet.empty()) {
                EXPECT_EQ(rows[i][kInSet], c.inSet[i]);
            }
        }
    }
}

TEST_F(ReportCliTest, NamedPriorsReplaceTheDatasOwnForTheirModelsOnly)
{
    // The data gives every model a weight, so the one named is a weight too: 2, 0.5, 1.
    const Outcome run = RunCli({"--prior", "m2=0.5", "--format", "csv", "-"},
                               "model,BIC,prior\nm1,10,2\nm2,11,1\nm3,16,1\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 3u);
    // The weights sum to 3.5; the tolerance allows only rounding in the last bits.
    const double expected[] = {2 / 3.5, 0.5 / 3.5, 1 / 3.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(ParseDouble(rows[i][kPrior]), expected[i], 1e-15) << rows[i][kName];
    }
}

TEST_F(ReportCliTest, TheWindowsReadingKeepsItsDoubtsOutOfTheTable)
{
    // Read as the window reads, "1x" is the BIC 1, a doubt that only --strict prints.
    const Outcome run = RunCli({"-n", "2", "--format", "table", "-"}, "a,1x\nb,2\n");
    ASSERT_EQ(run.status, kExitReport) << run.err;
    EXPECT_EQ(run.err, "");
    // Neither the table nor standard error may mention the doubtful field or its line.
    EXPECT_EQ(run.out.find("line 1"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("1x"), std::string::npos) << run.out;
}

TEST_F(ReportCliTest, PriorsThatCannotApplyAreDataProblems)
{
    // m1 appears twice, so a prior naming it cannot pick one model.
    const std::string data = "m1,10\nm1,11\nm3,14\n";
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"no such model",
         {"--prior", "m9=0.5"},
         "selvane-report: --prior names \"m9\", but no model has that name."},
        {"two models of that name",
         {"--prior", "m1=0.5"},
         "selvane-report: --prior names \"m1\", which 2 models have: give the models different "
         "names."},
        {"a model named twice",
         {"--prior", "m3=0.3", "--prior", "m3=0.4"},
         "selvane-report: --prior names \"m3\" twice: give each model one prior."},
        {"nothing left for the others",
         {"--prior", "m3=1"},
         "selvane-report: the priors given with --prior add up to 1.000000, which leaves "
         "nothing for the 2 models not named: give priors below 1 in all, or one for every "
         "model."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        auto args = c.args;
        args.insert(args.end(), {"--format", "csv", "-"});
        const Outcome run = RunCli(args, data);
        // Priors are checked against the data's names, so a failure is a data problem, not a usage
        // error.
        EXPECT_EQ(run.status, kExitDataProblem);
        // A search rather than equality: the message may come with other lines.
        EXPECT_NE(run.err.find(c.err + kEnd), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ReportCliTest, ReadableFormatsAndTheMethodsParagraph)
{
    // The df column gives k; WQA has the lowest BIC, and its posterior is 1/(1 + exp(-0.535) +
    // exp(-4.49)) ≈ 0.6262.
    const std::string data = "model,df,BIC\nWGT,3,170.43\nWHP,4,162.52\nWQA,5,161.45\n";
    const struct {
        std::vector<std::string> args;
        std::string first; // the start of the output
        std::string part;  // something in it
    } cases[] = {
        {{"--format", "table"}, "Rank  Model  k     BIC  ΔBIC", "  line 1: a header, skipped."},
        {{"--format", "markdown"}, "| Rank | Model | k | BIC |", "| 1 | WQA | 5 | 161.45 |"},
        {{"--format", "latex"}, "% Made by Selvane 1.1.0", "1 & WQA & 5 & 161.45 & 0.00"},
        {{"--format", "html"}, "<table class=\"selvane-evidence\">", "<th scope=\"row\">WQA</th>"},
        {{"--format", "svg"}, "<svg xmlns=", "<title>WQA: posterior 0.6262</title>"},
        {{"--methods", "--scale", "jeffreys"},
         "The 3 candidate models were compared",
         "Jeffreys, H. (1961)"},
    };
    for (const auto& c : cases) {
        // The first two arguments name the case in the trace.
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        auto args = c.args;
        args.push_back("-");
        const Outcome run = RunCli(args, data);
        ASSERT_EQ(run.status, kExitReport) << run.err;
        // rfind with position 0 checks that the output starts with the expected text.
        EXPECT_EQ(run.out.rfind(c.first, 0), 0u) << run.out;
        EXPECT_NE(run.out.find(c.part), std::string::npos) << run.out;
    }
}

#ifndef _WIN32
TEST_F(ReportCliTest, PipesAreReadAsFiles)
{
    const std::string data = "A,1\nB,2\n";
    for (const auto& count : {std::vector<std::string>{}, {"-n", "2"}}) {
        // The pipe's name holds the count's size, so the two loop turns use different named pipes.
        const PipeWriter named(Utf8(m_folder.Path() / ("pipe" + std::to_string(count.size()))),
                               data);
        const FilledPipe substituted(data);
        // Neither a named pipe nor a substituted one can be rewound, so each path must be read in
        // one pass.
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
    // With -n a zero BIC gives the window's warning on standard error, but the report is still
    // printed and the status is success.
    const Outcome zero = RunCli({"-n", "2", "-"}, "A\t0\nB\t5\n");
    EXPECT_EQ(zero.status, kExitReport);
    EXPECT_EQ(zero.err, "BIC value of zero. Results are probably invalid. Check the data." + kEnd);
    EXPECT_EQ(zero.out, ExpectedReport("A\t0\nB\t5\n", 2, "-"));

    for (const auto& count : {std::vector<std::string>{}, {"-n", "2"}}) {
        auto args = count;
        args.push_back("-");
        // With and without -n this data gives the window's own message and a data problem.
        const Outcome none = RunCli(args, "A\t99999999999\nB\t100000000000\n");
        EXPECT_EQ(none.status, kExitDataProblem);
        EXPECT_EQ(none.err, "Sorry, can't find low BIC value. Check the data." + kEnd);
        EXPECT_EQ(none.out, "");
    }
}

TEST_F(ReportCliTest, FileProblemsEndWithAMessageNamingTheFile)
{
    // One path that does not exist and one that is a folder.
    const std::string missing = (m_folder.Path() / "absent.txt").string();
    const std::string folder = m_folder.Path().string();
    for (const std::string& path : {missing, folder}) {
        // OpenDataFile supplies the expected message, so the test checks that Main passes it on
        // unchanged.
        const OpenedLines opened = OpenDataFile(path);
        ASSERT_TRUE(std::holds_alternative<FileProblem>(opened));
        const std::string message = std::get<FileProblem>(opened).message + kEnd;
        for (const auto& count : {std::vector<std::string>{}, {"-n", "3"}}) {
            if (path == folder && count.empty()) {
                continue; // read carefully, a folder stands for the outputs under it
            }
            auto args = count;
            args.push_back(path);
            const Outcome run = RunCli(args);
            EXPECT_EQ(run.status, kExitDataProblem);
            EXPECT_EQ(run.err, message);
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST_F(ReportCliTest, ReadErrorIsNotTakenForTheEndOfTheData)
{
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-"}, "-: the data could not be read to the end: reading failed after line 0."},
        {{"-n", "2", "-"}, "The file \"-\" could not be read to the end."},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each case; it gives the text and then fails, so the messages must
        // report a read failure rather than the end of the data.
        FailingAfterText failing("A\t1\nB\t2\n");
        std::istream in(&failing);
        const Outcome run = RunCliWith(c.args, in);
        EXPECT_EQ(run.status, kExitDataProblem);
        EXPECT_EQ(run.err, c.err + kEnd);
        EXPECT_EQ(run.out, "");
    }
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
        {"-n with two files", {"-n", "2", file, file}, "-n reads one FILE"},
        {"unknown option", {"--verbose", file}, "unknown option '--verbose'"},
        {"-n without value", {file, "-n"}, "option -n needs a value"},
        {"--format without value", {file, "--format"}, "option --format needs a value"},
        {"unknown format", {"--format", "xml", file}, "unknown format 'xml'"},
        {"unknown format attached", {"--format=xml", file}, "unknown format 'xml'"},
        {"sorting the report", {"--sort", file}, "--sort needs --format"},
        {"unknown scale",
         {"--format", "csv", "--scale", "bic", file},
         "unknown scale 'bic' (raftery, kass-raftery, jeffreys or lee-wagenmakers)"},
        {"a level of 95",
         {"--format", "csv", "--level", "95", file},
         "--level takes a probability"},
        {"a level of 100%",
         {"--format", "csv", "--level", "100%", file},
         "--level takes a probability"},
        {"a prior without a name",
         {"--format", "csv", "--prior", "=0.5", file},
         "--prior takes NAME=P"},
        {"a prior of 0", {"--format", "csv", "--prior", "m1=0", file}, "--prior takes NAME=P"},
        {"a scale for the report", {"--scale", "jeffreys", file}, "add --format table"},
        {"a prior for the report", {"--prior", "m1=0.5", file}, "add --format table"},
        {"methods and a format", {"--methods", "--format", "csv", file}, "leave out --format"},
        {"a value for a switch", {"--strict=yes", file}, "option --strict takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, kExitUsage);
        // Every usage message starts with the program name, holds its own words and points to
        // --help.
        EXPECT_EQ(run.err.rfind("selvane-report: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST(ParseArgumentsTest, OptionsAndFileInAnyOrder)
{
    // "a=b=0.5" splits at its last '=', so the name keeps the first one; "90%" becomes the
    // probability 0.9.
    const auto parsed = cli::ParseArguments(
        {"data.txt", "--sort", "--format", "json", "-n7", "--prior", "a=b=0.5", "--level", "90%"});
    ASSERT_TRUE(std::holds_alternative<cli::Options>(parsed));
    const auto& options = std::get<cli::Options>(parsed);
    EXPECT_EQ(options.files, std::vector<std::string>{"data.txt"});
    EXPECT_EQ(options.count, 7);
    EXPECT_EQ(options.format, TableFormat::Json);
    EXPECT_TRUE(options.byRank);
    EXPECT_DOUBLE_EQ(options.evidence.level, 0.9);
    ASSERT_EQ(options.priors.size(), 1u);
    EXPECT_EQ(options.priors.front().name, "a=b");
    EXPECT_EQ(options.priors.front().value, 0.5);

    // After "--" a name that looks like an option is a file.
    const auto dashed = cli::ParseArguments({"--", "-n"});
    ASSERT_TRUE(std::holds_alternative<cli::Options>(dashed));
    EXPECT_EQ(std::get<cli::Options>(dashed).files, std::vector<std::string>{"-n"});
    // No -n was given, so count is empty.
    EXPECT_FALSE(std::get<cli::Options>(dashed).count);
}

TEST_F(ReportCliTest, HelpIsAScreenAndVersionALine)
{
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.status, kExitReport);
    EXPECT_EQ(help.err, "");
    // Lines are counted by line ends; fewer than 40 keeps the help on one screen.
    std::size_t lines = 0;
    for (std::size_t at = help.out.find(kEnd); at != std::string::npos;
         at = help.out.find(kEnd, at + 1)) {
        ++lines;
    }
    EXPECT_LT(lines, 40u);
    EXPECT_NE(help.out.find("man selvane-report"), std::string::npos);

    const Outcome version = RunCli({"--version"});
    EXPECT_EQ(version.status, kExitReport);
    // --version prints the program name and full version on one line and exits with success.
    EXPECT_EQ(version.out, "selvane-report " + std::string(version::kFull) + kEnd);
}

TEST_F(ReportCliTest, FailedOutputIsNotReportedAsSuccess)
{
    std::istringstream in(kThreeModels);
    // A stream with no buffer has badbit set, so every write to it fails.
    std::ostream broken(nullptr);
    std::ostringstream err;
    const int status = cli::Main({"-"}, {in, broken, err}, [] { return kMoment; });
    // A failed write turns success into a data problem with a message on standard error.
    EXPECT_EQ(status, kExitDataProblem);
    EXPECT_NE(err.str().find("could not be written"), std::string::npos);
}

} // namespace
} // namespace selvane::test

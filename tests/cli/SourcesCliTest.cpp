// selvane-report over several files and folders: the order they are read in, what stops them,
// and the options that settle what the careful reader cannot tell.
#include "analysis/text/LineEnd.h"
#include "cli/DataInput.h"
#include "cli/ReportCli.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace selvane::test {
namespace {

namespace fs = std::filesystem;

// Fixture folder of Mplus outputs; Output copies "lca-N-classes.out" from here, and the cut-short
// case reads "cut-short.out".
const fs::path kMplus = fs::path(SELVANE_FIXTURE_DIR) / "mplus";
const std::string kEnd(kLineEnd);
// Models read from these outputs are named after their TITLE, so the expected names are this
// prefix plus the class count, e.g. "LCA of six symptoms, 2 classes".
const std::string kTitle = "LCA of six symptoms, ";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs cli::Main entirely in memory, with `input` as standard input; the clock callback returns
// empty date and time texts, so the report does not depend on when the test runs.
Outcome RunCli(const std::vector<std::string>& args, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.status = cli::Main(args, {in, out, err}, [] { return cli::DateTimeText{"", ""}; });
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// The names of the models of a csv output, in its order.
std::vector<std::string> CsvNames(const std::string& csv)
{
    std::vector<std::string> names;
    const auto records = ParseCsv(csv);
    // Starts at 1 to skip the header record; column 1 holds the model name, and at() throws on a
    // record shorter than two fields.
    for (std::size_t i = 1; i < records.size(); ++i) {
        names.push_back(records[i].at(1));
    }
    return names;
}

fs::path PathOf(const std::string& utf8)
{
    // Building from a u8string makes the bytes count as UTF-8 on every platform, so names such as
    // "läufe" reach the file system unchanged rather than through the narrow native encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A path as a folder's search names what it finds, with "/" between folders.
std::string Found(const fs::path& path)
{
    // generic_u8string uses "/" even where the native separator differs, so the text matches the
    // paths the CLI prints in its messages.
    const std::u8string text = path.generic_u8string();
    return {text.begin(), text.end()};
}

class SourcesCliTest : public testing::Test {
protected:
    // Copies the Mplus output of `classes` classes to `relative` under the folder.
    std::string Output(int classes, const std::string& relative) const
    {
        const fs::path to = m_folder.Path() / PathOf(relative);
        fs::create_directories(to.parent_path());
        // copy_file throws if the target already exists, so each test copies to a given relative
        // path only once.
        fs::copy_file(kMplus / ("lca-" + std::to_string(classes) + "-classes.out"), to);
        return Utf8(to);
    }

    // Writes `bytes` to `relative`, making its folders.
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        // TempDir::Write does not create folders, so the parent folders are made here first.
        fs::create_directories((m_folder.Path() / PathOf(relative)).parent_path());
        return m_folder.Write(relative, bytes);
    }

    std::string Folder(const std::string& relative) const
    {
        return Utf8(m_folder.Path() / PathOf(relative));
    }

    TempDir m_folder;
};

TEST_F(SourcesCliTest, AFolderIsSearchedRecursivelyInNaturalOrder)
{
    // Written in an order that neither the folders' bytes nor their creation would give.
    Output(4, "läufe/c10/lca.out");
    // c10 is copied before c2, and byte order would put "c10" ahead of "c2"; only a natural
    // (numeric) order yields 2, 3, 4 classes.
    Output(2, "läufe/c2/lca.out");
    // The upper-case ".OUT" is still found, while lca.inp beside c2 is skipped as not an output.
    Output(3, "läufe/c3/deeper/lca.OUT");
    Write("läufe/c2/lca.inp", "TITLE: not an output\n");
    const Outcome run = RunCli({"--format", "csv", Folder("läufe")});
    EXPECT_EQ(run.status, cli::kExitReport) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(CsvNames(run.out),
              (std::vector<std::string>{kTitle + "2 classes", kTitle + "3 classes",
                                        kTitle + "4 classes"}));
}

TEST_F(SourcesCliTest, FilesFoldersAndStandardInputJoinInTheOrderGiven)
{
    const std::string table = m_folder.Write("more.txt", "model\tBIC\nm1\t6500\nm2\t6490\n");
    Output(3, "runs/c3/lca.out");
    Output(2, "runs/c2/lca.out");
    // The file is tab-separated and standard input comma-separated; the expected names keep
    // argument order, with the folder's c2 before c3 even though c3 was copied first.
    const Outcome run = RunCli({"--format", "csv", table, Folder("runs"), "-"},
                               "model,BIC\nfrom_pipe,6495\nother,6510\n");
    EXPECT_EQ(run.status, cli::kExitReport) << run.err;
    EXPECT_EQ(CsvNames(run.out),
              (std::vector<std::string>{"m1", "m2", kTitle + "2 classes", kTitle + "3 classes",
                                        "from_pipe", "other"}));
}

TEST_F(SourcesCliTest, WhatStopsTheRunNamesItsFile)
{
    Output(2, "good/c2/lca.out");
    Output(3, "good/c3/lca.out");
    // This folder holds only a .txt table, so the search finds no .out under it even though the
    // table itself is readable.
    Write("empty/sub/notes.txt", "model\tBIC\na\t1\nb\t2\n");
    Output(2, "binary/c2/lca.out");
    // A file of binary bytes padded with 4096 zero bytes, placed in c3 beside a valid c2 output,
    // so the search reaches it after a good file.
    const std::string binary =
        Found(PathOf(Write("binary/c3/lca.out", std::string("\x7F"
                                                            "ELF\x02\x01\x01\0\0\0",
                                                            10) +
                                                    std::string(4096, '\0'))));
    const std::string cut = Write("cut/c2/lca.out", FileBytes(kMplus / "cut-short.out"));
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::string named; // what the messages must name
        std::string said;  // a part of the last message
    } cases[] = {
        {"a folder with no output",
         {Folder("good"), Folder("empty")},
         Folder("empty"),
         "holds no Mplus output (.out)"},
        {"a binary file among the outputs",
         {Folder("binary")},
         binary + ":",
         "a missing model would change every posterior"},
        {"an output cut short",
         {Folder("good"), cut},
         cut + ":",
         "a missing model would change every posterior"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        std::vector<std::string> args = {"--format", "csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = RunCli(args);
        // In every case the run fails as a data problem and prints nothing to standard output, not
        // even the models read from the good files before it.
        EXPECT_EQ(run.status, cli::kExitDataProblem);
        EXPECT_EQ(run.out, "");
        // The message must name the offending path; `named` ends in ":" when the message is
        // expected to begin with the file.
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST_F(SourcesCliTest, NotesNameTheirOwnFileAndLine)
{
    // Two outputs of one TITLE: each model is named after its file, with a note in that file.
    const std::string first = Output(3, "a/run.out");
    const std::string second = Output(3, "b/other.out");
    const Outcome run = RunCli({"--format", "csv", first, second});
    EXPECT_EQ(run.status, cli::kExitReport) << run.err;
    EXPECT_EQ(CsvNames(run.out), (std::vector<std::string>{"run", "other"}));
    EXPECT_NE(run.err.find(first + ":88: note: the TITLE"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(second + ":88: note: the TITLE"), std::string::npos) << run.err;
}

TEST_F(SourcesCliTest, ReadingOptionsAndTheirUsageErrors)
{
    const std::string file = m_folder.Write("models.txt", "model\tBIC\na\t100\nb\t101\n");
    const struct {
        const char* meaning;
        std::vector<std::string> args;
        std::string message; // empty where the options are taken
    } cases[] = {
        {"the options taken", {"--bic-column", "BIC", "--name-column=model", file}, ""},
        {"each convention", {"--bic-convention", "lower-is-better", file}, ""},
        {"an unknown convention",
         {"--bic-convention", "smaller", file},
         "unknown convention 'smaller' (lower-is-better or higher-is-better)"},
        {"a column without a name", {"--bic-column=", file}, "--bic-column takes the header"},
        {"a column option without its value",
         {file, "--name-column"},
         "option --name-column needs a value"},
        {"reading options with -n",
         {"-n", "2", "--bic-column", "BIC", file},
         "change the careful reading, not -n's"},
        {"-n with two files", {"-n", "2", file, file}, "-n reads one FILE"},
        {"standard input twice", {"-", "-"}, "\"-\" (standard input) can be read only once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        std::vector<std::string> args = {"--format", "csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = RunCli(args);
        // An empty message marks accepted options: only the report status is checked.
        if (c.message.empty()) {
            EXPECT_EQ(run.status, cli::kExitReport) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, cli::kExitUsage);
        // rfind at position 0 returns 0 only when the error text starts with the program's prefix.
        EXPECT_EQ(run.err.rfind("selvane-report: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }

    // Parsed directly to check that values are kept verbatim, including spaces, parentheses and a
    // non-English header.
    const auto parsed =
        cli::ParseArguments({"--bic-column", "BIC (weights)", "--name-column", "Modell",
                             "--bic-convention", "higher-is-better", file});
    ASSERT_TRUE(std::holds_alternative<cli::Options>(parsed));
    const cli::Options& options = std::get<cli::Options>(parsed);
    EXPECT_EQ(options.reading.bicColumn, "BIC (weights)");
    EXPECT_EQ(options.reading.nameColumn, "Modell");
    EXPECT_EQ(options.reading.convention, BicConvention::HigherIsBetter);
}

} // namespace
} // namespace selvane::test

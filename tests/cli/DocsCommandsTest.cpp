// The selvane-report commands that README.md, the man page and --help show, run as a reader
// would type them (by bash, in a folder that holds the shipped examples and a folder runs/ of
// Mplus outputs), so that the docs cannot drift from the program: each must end with status 0
// and print nothing on standard error, and what it prints from the examples must be the sample
// report and the sample records that README shows.
#include "analysis/formats/EvidenceFormats.h"
#include "cli/Options.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace selvane::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = SELVANE_SOURCE_DIR;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t from = 0)
{
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i) {
        text += lines[i] + "\n";
    }
    return text;
}

// Reads a shell command as bash would, far enough to know where it ends, where its comment
// starts and what its last simple command is.
struct ShellScan {
    bool open = false;       // a quote or a line continuation is still open
    std::string code;        // the command without its comment
    std::string lastCommand; // after the last |, && or ||
};

ShellScan Scan(const std::string& command)
{
    ShellScan scan;
    char quote = 0;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quote == '\'') {
            quote = c == '\'' ? 0 : quote;
        } else if (c == '\\' && i + 1 < command.size()) {
            scan.code += c;
            scan.lastCommand += c;
            ++i;
            scan.code += command[i];
            scan.lastCommand += command[i];
            continue;
        } else if (quote == '"') {
            quote = c == '"' ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '#' && (i == 0 || command[i - 1] == ' ' || command[i - 1] == '\n')) {
            while (i < command.size() && command[i] != '\n') {
                ++i;
            }
            scan.code += '\n';
            scan.lastCommand += '\n';
            continue;
        } else if (c == '|' || (c == '&' && i + 1 < command.size() && command[i + 1] == '&')) {
            if (i + 1 < command.size() && command[i + 1] == c) {
                scan.code += c;
                ++i;
            }
            scan.code += c;
            scan.lastCommand.clear();
            continue;
        }
        scan.code += c;
        scan.lastCommand += c;
    }
    std::string tail = scan.code;
    while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\n')) {
        tail.pop_back();
    }
    scan.open = quote != 0 || tail.ends_with('\\') || tail.ends_with('|') || tail.ends_with("&&");
    return scan;
}

// Lines of shell, joined into whole commands where a quote, a backslash, a pipe or && goes on
// to the next line.
std::vector<std::string> Commands(const std::vector<std::string>& lines)
{
    std::vector<std::string> commands;
    std::string current;
    for (const std::string& line : lines) {
        if (current.empty() && line.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        current += current.empty() ? line : "\n" + line;
        if (!Scan(current).open) {
            commands.push_back(current);
            current.clear();
        }
    }
    EXPECT_EQ(current, "") << "a command that never ends";
    return commands;
}

struct Block {
    std::string info; // what follows the opening fence
    std::vector<std::string> lines;
};

std::vector<Block> FencedBlocks(const std::string& markdown)
{
    std::vector<Block> blocks;
    bool inside = false;
    for (const std::string& line : Lines(markdown)) {
        if (line.starts_with("```")) {
            if (!inside) {
                blocks.push_back({line.substr(3), {}});
            }
            inside = !inside;
        } else if (inside) {
            blocks.back().lines.push_back(line);
        }
    }
    return blocks;
}

const Block* BlockStartingWith(const std::vector<Block>& blocks, const std::string& start)
{
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const Block& block) {
        return !block.lines.empty() && block.lines.front().starts_with(start);
    });
    return found == blocks.end() ? nullptr : &*found;
}

std::string Unescaped(std::string line)
{
    const std::pair<std::string, std::string> escapes[] = {
        {"\\-", "-"}, {"\\(rs", "\\"}, {"\\(dq", "\""}, {"\\(aq", "'"}, {"\\e", "\\"}};
    for (const auto& [escape, plain] : escapes) {
        for (auto at = line.find(escape); at != std::string::npos;
             at = line.find(escape, at + plain.size())) {
            line.replace(at, escape.size(), plain);
        }
    }
    return line;
}

// The man page's EXAMPLES: the text of its .nf ... .fi blocks.
std::vector<std::vector<std::string>> ManPageExamples(const std::string& roff)
{
    std::vector<std::vector<std::string>> blocks;
    bool examples = false;
    bool inside = false;
    for (const std::string& line : Lines(roff)) {
        if (line.starts_with(".SH")) {
            examples = line == ".SH EXAMPLES";
        } else if (examples && line == ".nf") {
            blocks.emplace_back();
            inside = true;
        } else if (line == ".fi") {
            inside = false;
        } else if (examples && inside && !line.starts_with('.')) {
            blocks.back().push_back(Unescaped(line));
        }
    }
    return blocks;
}

// --help's example: the first indented lines after the one that starts with "Example".
std::vector<std::string> HelpExample(const std::string& help)
{
    std::vector<std::string> example;
    bool inside = false;
    for (const std::string& line : Lines(help)) {
        if (line.starts_with("Example")) {
            inside = true;
        } else if (inside && line.starts_with("  ")) {
            example.push_back(line.substr(2));
        } else if (!example.empty()) {
            break;
        }
    }
    return example;
}

bool HaveR()
{
    return std::system("command -v Rscript >/dev/null 2>&1") == 0;
}

class DocsCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto readme = FileBytes(kSource / "README.md");
        const auto blocks = FencedBlocks(readme);
        const Block* report = BlockStartingWith(blocks, "Date: ");
        const Block* records = BlockStartingWith(blocks, "rank,name,bic,");
        const Block* table = BlockStartingWith(blocks, "Rank  Model");
        ASSERT_NE(report, nullptr) << "README shows no sample report";
        ASSERT_NE(records, nullptr) << "README shows no sample records";
        ASSERT_NE(table, nullptr) << "README shows no sample table";
        m_report = report->lines;
        m_table = Joined(table->lines);
        for (const std::string& line : records->lines) {
            m_records += line + "\r\n";
        }
        for (const Block& block : blocks) {
            if (block.info == "sh") {
                m_readmeBlocks.push_back(block.lines);
            }
        }

        // README's commands read examples/, the man page's the same files in the current folder.
        fs::create_directories(m_folder.Path() / "examples");
        for (const char* name : {"models.txt", "fit-models.R"}) {
            fs::copy_file(kSource / "examples" / name, m_folder.Path() / "examples" / name);
            fs::copy_file(kSource / "examples" / name, m_folder.Path() / name);
        }
        // The folder of Mplus outputs that the docs read, one folder per number of classes.
        for (const int classes : {2, 3, 4}) {
            const fs::path folder = m_folder.Path() / "runs" / ("c" + std::to_string(classes));
            fs::create_directories(folder);
            fs::copy_file(kSource / "tests" / "fixtures" / "mplus" /
                              ("lca-" + std::to_string(classes) + "-classes.out"),
                          folder / "lca.out");
        }
    }

    Process Shell(const std::string& command) const
    {
        const fs::path script = m_folder.Path() / "command.sh";
        std::ofstream(script) << command << "\n";
        const std::string bin = fs::path(SELVANE_REPORT_EXE).parent_path().string();
        return RunShell("cd " + Quote(m_folder.Path().string()) + " && PATH=" + Quote(bin) +
                            ":\"$PATH\" bash -o pipefail command.sh </dev/null",
                        m_folder.Path());
    }

    // Runs the commands of one block in order, in the same folder, as a reader would.
    void RunBlock(const std::vector<std::string>& lines)
    {
        for (const std::string& command : Commands(lines)) {
            SCOPED_TRACE(command);
            if (command.find("Rscript") != std::string::npos && !m_haveR) {
                m_skipped.push_back(command);
                continue;
            }
            const Process run = Shell(command);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            ++m_ran;
            CheckOutput(Scan(command).lastCommand, run.out);
        }
    }

    // What selvane-report prints when it is the last command and its output is not redirected:
    // the sample report or the sample records.
    void CheckOutput(const std::string& last, const std::string& out)
    {
        std::istringstream words(last);
        std::vector<std::string> args(std::istream_iterator<std::string>(words), {});
        if (args.empty() || args.front() != "selvane-report" ||
            last.find('>') != std::string::npos || (args.size() > 1 && args[1] == "--help")) {
            return;
        }
        if (args.back().ends_with('/')) {
            // A folder of outputs: the samples are of models.txt.
            EXPECT_FALSE(out.empty());
            return;
        }
        std::string format = "report";
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--methods") {
                format = "methods";
            } else if (args[i] == "--format" && i + 1 < args.size()) {
                format = args[i + 1];
            } else if (args[i].starts_with("--format=")) {
                format = args[i].substr(9);
            }
        }
        if (format == "report") {
            const std::vector<std::string> lines = Lines(out);
            ASSERT_GE(lines.size(), 2u) << out;
            EXPECT_TRUE(lines[0].starts_with("Date: ")) << lines[0];
            if (args.back().find('(') == std::string::npos) {
                EXPECT_EQ(lines[1], "File: " + args.back());
            }
            EXPECT_EQ(Joined(lines, 2), Joined(m_report, 2))
                << "README's sample report differs from what the program prints (trailing "
                   "blanks count)";
            ++m_reportsCompared;
        } else if (format == "csv") {
            EXPECT_EQ(Sorted(ParseCsv(out)), Sorted(ParseCsv(m_records)));
            ++m_recordsCompared;
        } else if (format == "json") {
            const auto expected = ParseCsv(m_records);
            const nlohmann::json objects = ParseJson(out);
            ASSERT_TRUE(objects.is_array());
            ASSERT_EQ(objects.size() + 1, expected.size());
            std::vector<std::vector<std::string>> rows{expected.front()};
            for (const auto& object : objects) {
                std::vector<std::string> row;
                for (const std::string& field : expected.front()) {
                    row.push_back(CsvText(field, object.at(field)));
                }
                rows.push_back(row);
            }
            EXPECT_EQ(Sorted(rows), Sorted(expected));
            ++m_recordsCompared;
        } else if (format == "methods") {
            EXPECT_NE(out.find("References"), std::string::npos) << out;
        } else if (format == "table") {
            EXPECT_EQ(Joined(Lines(out)), m_table) << "README's sample table differs";
            ++m_recordsCompared;
        } else {
            // The other formats have no sample in README; the command must still work.
            EXPECT_TRUE(FormatNamed(format).has_value()) << "an unknown format: " << format;
            EXPECT_FALSE(out.empty());
        }
    }

    // A JSON value as the CSV writes it: numbers in the shortest text that reads back as the
    // same double, null as an infinite Bayes factor or no number of parameters.
    static std::string CsvText(const std::string& field, const nlohmann::json& value)
    {
        if (value.is_string()) {
            return value.get<std::string>();
        }
        if (value.is_boolean()) {
            return value.get<bool>() ? "TRUE" : "FALSE";
        }
        // Null is an infinite Bayes factor, or any other field that is not known.
        if (value.is_null()) {
            return field == "bayes_factor" ? "Inf" : "";
        }
        char text[32];
        const double number = value.get<double>();
        const auto end = std::to_chars(text, text + sizeof(text), number).ptr;
        return std::string(text, end);
    }

    static std::vector<std::vector<std::string>> Sorted(std::vector<std::vector<std::string>> rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void TearDown() override
    {
        if (!m_skipped.empty()) {
            std::cout << "Not run, since Rscript was not found (Debian: r-base-core):\n";
            for (const std::string& command : m_skipped) {
                std::cout << "  " << command << "\n";
            }
        }
    }

    TempDir m_folder;
    bool m_haveR = HaveR();
    std::vector<std::string> m_report;
    std::string m_records;
    std::string m_table;
    std::vector<std::vector<std::string>> m_readmeBlocks;
    std::vector<std::string> m_skipped;
    int m_ran = 0;
    int m_reportsCompared = 0;
    int m_recordsCompared = 0;
};

TEST_F(DocsCommandsTest, ReadmesCommandsPrintReadmesSamples)
{
    // Blocks that call the program, comments aside; the others build, install or package.
    for (const auto& block : m_readmeBlocks) {
        const auto commands = Commands(block);
        if (std::any_of(commands.begin(), commands.end(), [](const std::string& command) {
                return Scan(command).code.find("selvane-report") != std::string::npos;
            })) {
            RunBlock(block);
        }
    }
    // README's samples must be checked against the program, not only be present.
    EXPECT_GT(m_reportsCompared, 0);
    EXPECT_GT(m_recordsCompared, 0);
}

TEST_F(DocsCommandsTest, ManPageExamplesWork)
{
    const auto examples = ManPageExamples(FileBytes(kSource / "cli" / "selvane-report.1.in"));
    ASSERT_FALSE(examples.empty());
    for (const auto& block : examples) {
        RunBlock(block);
    }
    EXPECT_GT(m_ran, 0);
}

TEST_F(DocsCommandsTest, HelpExampleWorks)
{
    const auto example = HelpExample(cli::HelpText());
    ASSERT_FALSE(example.empty());
    RunBlock(example);
}

// The options a text names: "--format" and "-n" where they start a word.
std::set<std::string> OptionsIn(const std::string& text)
{
    std::set<std::string> options;
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
        const bool wordStart = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n' ||
                               text[at - 1] == '[' || text[at - 1] == '(';
        if (!wordStart) {
            continue;
        }
        std::size_t end = at + 1;
        if (end < text.size() && text[end] == '-') {
            ++end;
        }
        const std::size_t nameStart = end;
        while (end < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-')) {
            ++end;
        }
        if (end > nameStart && std::isalpha(static_cast<unsigned char>(text[nameStart])) != 0) {
            options.insert(text.substr(at, end - at));
            at = end;
        }
    }
    return options;
}

TEST_F(DocsCommandsTest, HelpAndManualNameTheSameOptions)
{
    std::string manual;
    for (const std::string& line : Lines(FileBytes(kSource / "cli" / "selvane-report.1.in"))) {
        // The options section, where each option is a tagged paragraph.
        manual += Unescaped(line) + "\n";
    }
    const std::size_t from = manual.find(".SH OPTIONS");
    const std::size_t to = manual.find(".SH", from + 1);
    ASSERT_NE(from, std::string::npos);
    const std::set<std::string> inManual = OptionsIn(manual.substr(from, to - from));
    const std::string help = cli::HelpText();
    const std::set<std::string> inHelp = OptionsIn(help.substr(help.find("Options:")));
    EXPECT_EQ(inHelp, inManual);
    EXPECT_TRUE(inHelp.contains("--prior"));
}

TEST_F(DocsCommandsTest, RScriptWritesTheSampleFile)
{
    if (!m_haveR) {
        GTEST_SKIP() << "Rscript was not found (Debian: r-base-core)";
    }
    const Process run = Shell("Rscript examples/fit-models.R");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, FileBytes(kSource / "examples" / "models.txt"));
}

} // namespace
} // namespace selvane::test

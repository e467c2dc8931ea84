// Files a user may pick that are not good model files, each read the way the program
// reads a picked file. Every run ends in a clear message or an orderly report; when it
// ends early the report area is as it was, and a good run afterwards still works.

#include "analysis/Version.h"
#include "analysis/run/AnalysisRun.h"
#include "analysis/run/Report.h"
#include "analysis/text/TextLines.h"
#include "tests/analysis/Reference.h"
#include "tests/analysis/RowName.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/ValidUtf8.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#ifndef _WIN32
#include "tests/analysis/PipeGuard.h"

#include <sys/stat.h>
#endif

namespace selvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::kEol;

// Expected value for a number too large for a double, and its negative for the negative case.
constexpr double kMax = std::numeric_limits<double>::max();
const std::string kZero = "BIC value of zero. Results are probably invalid. Check the data.";
const std::string kSorry = "Sorry, can't find low BIC value. Check the data.";
// Preset report text, so a test can check that an early end leaves it untouched and that a report
// is appended after it.
const std::string kEarlier = "earlier report" + kEol;

// A host that tests the real file system and opens files the way the program does;
// a test may remove the file at either of the two moments a user could.
class FileHost : public test::FakeHost {
public:
    // Starts with the earlier report in place. Opening runs the `beforeOpen` hook, then the
    // program's real OpenDataFile, so a removal there lands after the existence check.
    FileHost()
    {
        results = kEarlier;
        openLines = [this](const std::string& file) {
            if (beforeOpen) {
                beforeOpen();
            }
            return OpenDataFile(file);
        };
    }

    // The hook runs after the dialog has chosen a path and before the run checks that path, which
    // is the first moment a user could remove the file.
    std::optional<std::string> ChooseDataFile() override
    {
        auto file = FakeHost::ChooseDataFile();
        if (afterDialog) {
            afterDialog();
        }
        return file;
    }

    bool FileExists(const std::string& file) override
    {
        // The base call only records the call; the answer comes from the real file system, so a
        // file removed by `afterDialog` is reported missing.
        FakeHost::FileExists(file);
        return fs::exists(file);
    }

    std::function<void()> afterDialog;
    std::function<void()> beforeOpen;
};

std::string Write(const fs::path& dir, const std::string& bytes)
{
    const fs::path path = dir / "models.txt";
    // Binary mode writes the bytes unchanged, with no line-end translation, which the CR, NUL and
    // UTF-8 cases depend on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A function that writes `bytes` to a file in the test's folder and names it.
std::function<std::string(const fs::path&)> File(std::string bytes)
{
    // The bytes are captured by value, so the function still works after `File` has returned.
    return [bytes](const fs::path& dir) {
        return Write(dir, bytes);
    };
}

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// A first line a few hundred bytes longer than the head that the line source keeps.
std::string WriteLongLine(const fs::path& dir)
{
    const fs::path path = dir / "long.txt";
    // "Big\t12.5" takes 8 bytes, so a kept head of kLineHeadBytes bytes holds "12.5" followed by
    // kLineHeadBytes - 8 sevens. That is the BIC text the case expects.
    std::ofstream(path, std::ios::binary)
        << "Big\t12.5" << std::string(StreamLineSource::kLineHeadBytes + 300, '7') << "\nB\t3\n";
    return path.string();
}

// AfterDialog makes the existence check fail and the run end silently; AfterExistenceCheck makes
// the open itself fail, with a "does not exist" message.
enum class Removal { None, AfterDialog, AfterExistenceCheck };

struct BadFile {
    const char* name;
    // Called with the test's temporary folder.
    std::function<std::string(const fs::path&)> make; // creates the file, gives its path
    std::string count;
    // Every message of the run; "$" stands for the file's path.
    std::vector<std::string> messages;
    // True when the run gives an outcome that the test then turns into a report.
    bool report = false;
    std::vector<ModelRecord> records; // when a report follows
    // Matched only after a line end, so the row must begin a line of the report.
    std::string row;                  // when set, a row of the report starts so
    Removal removal = Removal::None;

    friend void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }
};

// A file that reads into `records` and a report, after `messages`.
BadFile Reported(const char* name, std::function<std::string(const fs::path&)> make,
                 std::string count, std::vector<std::string> messages,
                 std::vector<ModelRecord> records, std::string row = {})
{
    return {name, std::move(make),    std::move(count), std::move(messages),
            true, std::move(records), std::move(row),   Removal::None};
}

// A file that ends the run with `message` (none: silently) and no report.
BadFile Refused(const char* name, std::function<std::string(const fs::path&)> make,
                const std::string& message, Removal removal = Removal::None)
{
    // An empty message means the run is expected to show nothing at all.
    std::vector<std::string> messages;
    if (!message.empty()) {
        messages.push_back(message);
    }
    // Every refused case uses a count of 2 and expects no records or row.
    return {name, std::move(make), "2", std::move(messages), false, {}, {}, removal};
}

std::string WithPath(std::string text, const std::string& path)
{
    // Only the first "$" is replaced.
    const std::size_t at = text.find('$');
    return at == std::string::npos ? text : text.replace(at, 1, path);
}

class BadFileTest : public testing::TestWithParam<BadFile> {
protected:
    test::TempDir m_dir;
    FileHost m_host;
};

TEST_P(BadFileTest, EndsInAMessageOrAnOrderlyReport)
{
    const BadFile& bad = GetParam();
    const std::string path = bad.make(m_dir.Path());
    m_host.countText = bad.count;
    m_host.chosenFile = path;
    const auto remove = [&path] {
        fs::remove(path);
    };
    // At most one hook is set, according to the case's Removal.
    if (bad.removal == Removal::AfterDialog) {
        m_host.afterDialog = remove;
    } else if (bad.removal == Removal::AfterExistenceCheck) {
        m_host.beforeOpen = remove;
    }

#ifdef _WIN32
    const auto outcome = RunAnalysis(m_host);
#else
    const auto outcome = test::WithoutBlockingOn(path, [this] { return RunAnalysis(m_host); });
#endif
    std::vector<std::string> messages;
    for (const auto& message : bad.messages) {
        messages.push_back(WithPath(message, path));
    }
    EXPECT_EQ(m_host.Messages(), messages);
    // An assertion, so the report checks below never run on an outcome of the wrong kind.
    ASSERT_EQ(outcome.has_value(), bad.report);

    if (!outcome) {
        // An early end must leave the earlier report as it was and the results hidden.
        EXPECT_EQ(m_host.results, kEarlier);
        EXPECT_FALSE(m_host.resultsVisible);
    } else {
        // An empty record list skips the comparison.
        if (!bad.records.empty()) {
            EXPECT_EQ(outcome->records, bad.records);
        }
        // The appended report must start right after the earlier text with "Date: ", end with the
        // by-line and three line ends, be valid UTF-8, and show no "nan" or "inf" text.
        AppendReport(m_host, *outcome);
        const std::string& text = m_host.results;
        EXPECT_TRUE(text.starts_with(kEarlier + "Date: "));
        EXPECT_TRUE(text.ends_with(std::string(version::kByLine) + kEol + kEol + kEol));
        EXPECT_TRUE(test::IsValidUtf8(text));
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        if (!bad.row.empty()) {
            EXPECT_NE(text.find(kEol + bad.row), std::string::npos) << text;
        }
    }

    // The program is still usable: a good file reads as ever.
    m_host.afterDialog = nullptr;
    m_host.beforeOpen = nullptr;
    const std::string before = m_host.results;
    m_host.countText = "3";
    m_host.chosenFile = (m_dir.Path() / "good.txt").string();
    std::ofstream(*m_host.chosenFile) << "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n";
    const auto good = RunAnalysis(m_host);
    ASSERT_TRUE(good);
    AppendReport(m_host, *good);
    EXPECT_TRUE(m_host.results.starts_with(before));
    // The good run's row for NCM must appear at the start of a line in the appended report.
    EXPECT_NE(m_host.results.find(kEol + "NCM" + std::string(14, ' ') + "+67.82"),
              std::string::npos);
}

// Empty, blank-only and BOM-only files give unnamed models with a BIC of 0, and so the zero
// warning. Each invalid byte becomes one U+FFFD, the three bytes of an encoded surrogate becoming
// three. NUL bytes stay inside names. Lone CR ends lines. Names are cut to eight code points.
// Minus signs, no-break spaces and full-width digits read as zero. Numbers past a double's range
// are held at ±max. Folders, devices and pipes are refused by their kind.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFileTest,
    testing::Values(
        Reported("empty_file", File(""), "2", {kZero}, {{"", 0.0}, {"", 0.0}}),
        Reported("only_blank_lines", File("\n\r\n\r\n\n"), "3", {kZero},
                 {{"", 0.0}, {"", 0.0}, {"", 0.0}}),
        Reported("byte_order_mark_alone", File("\xEF\xBB\xBF"), "2", {kZero},
                 {{"", 0.0}, {"", 0.0}}),
        Reported("invalid_utf8_becomes_replacement_characters",
                 File("\xFF"
                      "AB\xC3\t5\n\xED\xA0\x80x\t7\n"),
                 "2", {},
                 {{"\uFFFD"
                   "AB\uFFFD",
                   5.0},
                  {"\uFFFD\uFFFD\uFFFDx", 7.0}}),
        Reported("nul_bytes_inside_fields",
                 File("A\0B\t1\0"
                      "2\nC\t\0"
                      "3\n"s),
                 "2", {kZero}, {{"A\0B"s, 1.0}, {"C", 0.0}}),
        Reported("cr_only_line_ends", File("A\t3\rB\t2\rC\t1\r"), "3", {},
                 {{"A", 3.0}, {"B", 2.0}, {"C", 1.0}}),
        Reported("first_line_longer_than_the_kept_head", WriteLongLine, "2", {},
                 {{"Big", test::ReferenceDecimal(
                              "12.5" + std::string(StreamLineSource::kLineHeadBytes - 8, '7'))},
                  {"B", 3.0}}),
        Reported("no_line_end_at_the_end", File("A\t2\nB\t1"), "2", {}, {{"A", 2.0}, {"B", 1.0}}),
        Reported("exactly_n_lines", File("A\t2\nB\t1\n"), "2", {}, {{"A", 2.0}, {"B", 1.0}}),
        Reported("line_after_the_nth_is_not_read", File("A\t2\nB\t1\nC\t-5\n"), "2", {},
                 {{"A", 2.0}, {"B", 1.0}}),
        Refused(
            "folder", [](const fs::path& dir) { return dir.string(); },
            "The file \"$\" cannot be read: it is a folder, not a data file."),
#ifndef _WIN32
        Refused(
            "endless_device", [](const fs::path&) { return "/dev/zero"s; },
            "The file \"$\" cannot be read: it is a device, not a data file."),
#endif
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__) // Node offers no named pipes
        Refused(
            "fifo_without_a_writer",
            [](const fs::path& dir) {
                const std::string path = (dir / "pipe").string();
                // EXPECT rather than ASSERT, because this runs inside the case's maker function; a
                // failed mkfifo is reported and the path is still returned.
                EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                // Nothing here ever opens the pipe for writing; the expected message refuses it as
                // a pipe rather than reading from it.
                return path;
            },
            "The file \"$\" cannot be read: it is a pipe, not a data file."),
#endif
        Refused("removed_between_dialog_and_read_ends_silently", File("A\t1\nB\t2\n"), {},
                Removal::AfterDialog),
        Refused("removed_between_existence_check_and_open", File("A\t1\nB\t2\n"),
                "The file \"$\" cannot be read: it does not exist.", Removal::AfterExistenceCheck),
        Reported("names_of_combining_characters_keep_eight_code_points",
                 File(Repeat("e\u0301", 5) + "\t1\nx\t2\n"), "2", {},
                 {{Repeat("e\u0301", 4), 1.0}, {"x", 2.0}}, Repeat("e\u0301", 4) + "    +1.0"),
        Reported("names_outside_the_basic_plane_count_one_each",
                 File(Repeat("\U0001F600", 9) + "\t1\nx\t2\n"), "2", {},
                 {{Repeat("\U0001F600", 8), 1.0}, {"x", 2.0}},
                 Repeat("\U0001F600", 8) + "    +1.0"),
        Reported("minus_sign_no_break_space_and_full_width_digits_read_as_zero",
                 File("A\t\u22125\nB\t\u00A07\nC\t\uFF18\n"), "3", {kZero},
                 {{"A", 0.0}, {"B", 0.0}, {"C", 0.0}}),
        Refused("every_bic_too_high", File("A\t99999999999\nB\t100000000000.5\n"), kSorry),
        Reported("numbers_too_large_for_a_double_are_held",
                 File("A\t" + std::string(400, '9') + "\nB\t-" + std::string(400, '9') + "\n"), "2",
                 {kZero}, {{"A", kMax}, {"B", -kMax}}),
        Reported("bic_text_longer_than_its_cell_is_cut", File("A\t1000000000000000\nB\t2\n"), "2",
                 {}, {{"A", 1e15}, {"B", 2.0}},
                 "A" + std::string(18, ' ') + "+10000" + "9999999" + "<.0001" +
                     std::string(11, ' ') + ">99999" + std::string(14, ' ') + kEol)),
    test::RowName{});

} // namespace
} // namespace selvane

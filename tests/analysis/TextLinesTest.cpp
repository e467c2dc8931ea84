/*
 * Tests StreamLineSource, which hands out a stream's lines one at a time, and OpenDataFile, which
 * checks what kind of file a path names and returns either a line source or a FileProblem. The
 * line tests size their data from kChunkBytes and kLineHeadBytes, so that a line end or a long
 * line falls across a read boundary. Input errors come from a stream that fails once its text is
 * used up, which lets each case choose whether the error lands inside or after the lines asked
 * for. The file tests build files and pipes in a fresh temporary folder and compare the exact
 * wording of each refusal.
 */
#include "analysis/text/TextLines.h"

#include "tests/analysis/RowName.h"
#include "tests/support/FailingStream.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "tests/analysis/PipeGuard.h"
#include "tests/support/PipeWriter.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace selvane {
namespace {

namespace fs = std::filesystem;
using test::StringLines;

// The line is a 9-byte prefix plus kLineHeadBytes + 300 x's. Only its first kLineHeadBytes come
// back, and the rest of it, up to and including its CR LF, is skipped before the next line.
TEST(StreamLineSourceTest, LongLineKeepsOnlyItsHead)
{
    // Past the head and across a chunk boundary, but no larger than needed to show it.
    const std::string longLine =
        "NCM\t67.82" + std::string(StreamLineSource::kLineHeadBytes + 300, 'x');
    const auto lines = StringLines(longLine + "\r\nDUM\t74.15\n");
    const std::string first = lines->NextLine();
    EXPECT_EQ(first, longLine.substr(0, StreamLineSource::kLineHeadBytes));
    // Checks that the returned head does not carry a buffer sized for the whole dropped line.
    EXPECT_LE(first.capacity(), 2 * StreamLineSource::kLineHeadBytes);
    EXPECT_EQ(lines->NextLine(), "DUM\t74.15");
    EXPECT_EQ(lines->NextLine(), "");
    EXPECT_FALSE(lines->ReadFailed());
}

TEST(StreamLineSourceTest, CrLfSplitAcrossReadsIsOneLineEnd)
{
    // With kChunkBytes - 1 bytes before it, the CR is the last byte of the first read and the LF
    // is the first byte of the next read. The pair must still end one line and must not give an
    // empty line after it.
    const std::string beforeCr(StreamLineSource::kChunkBytes - 1, 'a');
    const auto lines = StringLines(beforeCr + "\r\nB\t2\n");
    EXPECT_EQ(lines->NextLine(), beforeCr);
    EXPECT_EQ(lines->NextLine(), "B\t2");
}

TEST(StreamLineSourceTest, PastTheEndGivesEmptyLines)
{
    // The last line has no line end and still comes back whole. After it, every call gives an
    // empty string and no error.
    const auto lines = StringLines("last line without end");
    EXPECT_EQ(lines->NextLine(), "last line without end");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines->NextLine(), "");
    }
    EXPECT_FALSE(lines->ReadFailed());
}

TEST(StreamLineSourceTest, AtEndOnlyWhenNoLineRemains)
{
    // AtEnd stays false until the last line has been taken.
    const auto ended = StringLines("A\r\nB\r\n");
    EXPECT_FALSE(ended->AtEnd());
    ended->NextLine();
    EXPECT_FALSE(ended->AtEnd());
    ended->NextLine();
    EXPECT_TRUE(ended->AtEnd()); // the last LF belongs to the CR before it

    // "A\n\n" holds two lines, the second of them empty. So AtEnd is false after A and becomes
    // true only after the empty line.
    const auto blankLast = StringLines("A\n\n");
    blankLast->NextLine();
    EXPECT_FALSE(blankLast->AtEnd());
    EXPECT_EQ(blankLast->NextLine(), "");
    EXPECT_TRUE(blankLast->AtEnd());
}

// Each line as a reader sees it: its text, whether it was cut, and the source's state after it.
std::vector<std::string> Seen(StreamLineSource& lines)
{
    std::vector<std::string> seen;
    // At most 6 lines are read, so a source that never reports its end still stops.
    for (int i = 0; i < 6 && !lines.AtEnd(); ++i) {
        const std::string line = lines.NextLine();
        // Each entry is cut to 20 bytes, so a 64 KiB head prints short when a comparison fails.
        seen.push_back(line.substr(0, 20) + (lines.LastLineCut() ? " cut" : "") +
                       (lines.ReadFailed() ? " failed" : ""));
    }
    // The last entry records whether the error had been seen by the time reading stopped.
    seen.push_back(lines.ReadFailed() ? "failed at the end" : "end");
    return seen;
}

// A look at the head costs the reader nothing: it sees every line, cut line and input error just
// as it would have without the look.
TEST(StreamLineSourceTest, TheHeadIsHandedOutAgainAsItWasRead)
{
    // Ten bytes past the head, so this line is cut.
    const std::string longLine(StreamLineSource::kLineHeadBytes + 10, 'x');
    const std::string longHead = longLine.substr(0, StreamLineSource::kLineHeadBytes);
    // A failing stream fails after whole reads only: its text fills them, a last line of x's
    // ended or cut by the error.
    const auto filled = [](std::string text, std::size_t reads, bool ended) {
        // For "A\n" and one read, the text is padded with x's to kChunkBytes - 1 bytes and one
        // more byte fills the read exactly. A '\n' ends the x line before the error, while an 'x'
        // leaves it open so the error cuts it.
        text.resize(reads * StreamLineSource::kChunkBytes - 1, 'x');
        return text + (ended ? '\n' : 'x');
    };
    const struct {
        const char* meaning;
        std::string text;
        bool failing;
        bool stopAtLongLine;
        std::string head;
    } cases[] = {
        {"lines past the head", "A\r\nB\rC\nD", false, false, "A\nB\n"},
        {"an input error after the head", filled("A\nB\n", 1, true), true, false, "A\nB\n"},
        {"an input error within the head", filled("A\n", 1, false), true, false, "A\n"},
        {"a long line that ends the data", "A\n" + longLine + "\nC\n", false, true,
         "A\n" + longHead + "\n"},
        {"a long line and an error after it", filled("A\n" + longLine + "\nC", 2, false), true,
         true, "A\n" + longHead + "\n"},
    };
    // Each case builds two identical sources, looks at the head of one of them only, then requires
    // both to hand out the same lines, cuts and errors.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        test::FailingAfterText lookedBuffer(c.text);
        test::FailingAfterText directBuffer(c.text);
        std::istringstream lookedText(c.text);
        std::istringstream directText(c.text);
        std::istream lookedFailing(&lookedBuffer);
        std::istream directFailing(&directBuffer);
        StreamLineSource looked(c.failing ? lookedFailing : lookedText);
        StreamLineSource direct(c.failing ? directFailing : directText);
        // Compared whole, printed in part: a long line's head is 64 KiB.
        const std::string head = looked.Head(4);
        EXPECT_TRUE(head == c.head) << head.substr(0, 40);
        // StopAtLongLine comes after the look, so the check also covers a long line that the look
        // has already read.
        if (c.stopAtLongLine) {
            looked.StopAtLongLine();
            direct.StopAtLongLine();
        }
        EXPECT_EQ(Seen(looked), Seen(direct));
    }
}

struct FailureCase {
    const char* name;
    // With the error at a full read, this byte decides whether the x line is ended or cut by it.
    bool lastLineEnded; // whether the data before the error ends with a line end
    int linesAsked;
    bool failed;

    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class ReadFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailureTest, ReportsAnErrorOnlyWhenItCutsTheLinesAskedFor)
{
    // One full read of two short lines and a long one; the next read fails.
    std::string text = "A\t1\nB\t2\n";
    // The x padding forms a third line, and the byte added next completes exactly one read. Asking
    // for 3 lines reaches that line, and asking for 4 reaches into the failed read.
    text.resize(StreamLineSource::kChunkBytes - 1, 'x');
    text += GetParam().lastLineEnded ? '\n' : 'x';
    test::FailingAfterText buffer(text);
    std::istream in(&buffer);
    StreamLineSource lines(in);
    EXPECT_EQ(lines.NextLine(), "A\t1");
    // Counting the call above, NextLine runs linesAsked times in all.
    for (int i = 1; i < GetParam().linesAsked; ++i) {
        lines.NextLine();
    }
    EXPECT_EQ(lines.ReadFailed(), GetParam().failed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailureTest,
    testing::Values(FailureCase{"error_after_the_lines_asked_for", true, 3, false},
                    FailureCase{"error_cuts_the_last_line_asked_for", false, 3, true},
                    FailureCase{"error_before_a_line_asked_for", true, 4, true}),
    test::RowName());

class OpenDataFileTest : public testing::Test {
protected:
    // Each test gets its own folder, so files made by one test never meet another.
    test::TempDir m_dir;
};

std::string ProblemOf(const OpenedLines& opened)
{
    // Gives the refusal's message, or "(opened)" when a source came back, so a failed assertion
    // shows why opening failed.
    const auto* problem = std::get_if<FileProblem>(&opened);
    return problem ? problem->message : "(opened)";
}

TEST_F(OpenDataFileTest, ReadsARegularFileWithANonAsciiName)
{
    // A name with non-ASCII letters and a space must open as the UTF-8 text it is written in.
    const std::string path = m_dir.Write("modèle Ωmega.txt", "NCM\t67.82\r\nDUM\t74.15\r\n");
    OpenedLines opened = OpenDataFile(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<StreamLineSource>>(opened))
        << ProblemOf(opened);
    StreamLineSource& lines = *std::get<std::unique_ptr<StreamLineSource>>(opened);
    EXPECT_EQ(lines.NextLine(), "NCM\t67.82");
    EXPECT_EQ(lines.NextLine(), "DUM\t74.15");
    EXPECT_EQ(lines.NextLine(), "");
    EXPECT_FALSE(lines.ReadFailed());
}

TEST_F(OpenDataFileTest, RefusesAFolder)
{
    const std::string path = test::Utf8(m_dir.Path());
    EXPECT_EQ(ProblemOf(OpenDataFile(path)),
              "The file \"" + path + "\" cannot be read: it is a folder, not a data file.");
}

#ifndef _WIN32
// Devices, pipes and permission bits as POSIX systems have them.
TEST_F(OpenDataFileTest, RefusesADevice)
{
    // On POSIX systems /dev/zero is a character device.
    EXPECT_EQ(ProblemOf(OpenDataFile("/dev/zero")),
              "The file \"/dev/zero\" cannot be read: it is a device, not a data file.");
}

TEST_F(OpenDataFileTest, RefusesAPipeWithoutOpeningIt)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "Node offers no named pipes, and the WebAssembly build no threads";
#endif
    const std::string path = test::Utf8(m_dir.Path() / "pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer, so the call is made through
    // WithoutBlockingOn. The refusal has to come from the file's kind alone.
    const auto opened = test::WithoutBlockingOn(path, [&path] { return OpenDataFile(path); });
    EXPECT_EQ(ProblemOf(opened),
              "The file \"" + path + "\" cannot be read: it is a pipe, not a data file.");
}

TEST_F(OpenDataFileTest, OpensPipesOnlyWhenAskedTo)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "Node offers no named pipes, and the WebAssembly build no threads";
#endif
    // This pipe's last line has no line end, and it must still come back whole.
    const test::PipeWriter named(test::Utf8(m_dir.Path() / "pipe"), "NCM\t67.82\r\nDUM\t74.15");
    const test::FilledPipe substituted("CXM\t72.03\n");
    const struct {
        const char* meaning;
        std::string path;
        std::vector<std::string> lines;
    } cases[] = {
        {"named pipe", named.Path(), {"NCM\t67.82", "DUM\t74.15"}},
        {"process substitution's /dev/fd", substituted.Path(), {"CXM\t72.03"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        // RegularOrPipe widens the accepted kinds to include pipes.
        OpenedLines opened = OpenDataFile(c.path, FileKinds::RegularOrPipe);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<StreamLineSource>>(opened))
            << ProblemOf(opened);
        auto& source = *std::get<std::unique_ptr<StreamLineSource>>(opened);
        std::vector<std::string> lines;
        // Reads until AtEnd, so the list holds exactly the lines the pipe held.
        while (!source.AtEnd()) {
            lines.push_back(source.NextLine());
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_FALSE(source.ReadFailed());
    }
    // Pipes are all that is added: a device never ends.
    const auto device = OpenDataFile("/dev/zero", FileKinds::RegularOrPipe);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(device));
    EXPECT_EQ(std::get<FileProblem>(device).message,
              "The file \"/dev/zero\" cannot be read: it is a device, not a data file.");
}

TEST_F(OpenDataFileTest, ReportsAFileThatCannotBeOpened)
{
    // Permission bits do not stop root from reading, so the refusal could not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold for root";
    }
    const std::string path = m_dir.Write("locked.txt", "A\t1\n");
    // Removes every permission bit, read included.
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(ProblemOf(OpenDataFile(path)),
              "The file \"" + path + "\" cannot be read: permission to read it was denied.");
}

#endif

TEST_F(OpenDataFileTest, ReportsAFileThatVanished)
{
    // The file is never created in the fresh folder.
    const std::string path = test::Utf8(m_dir.Path() / "gone.txt");
    EXPECT_EQ(ProblemOf(OpenDataFile(path)),
              "The file \"" + path + "\" cannot be read: it does not exist.");
}

} // namespace
} // namespace selvane

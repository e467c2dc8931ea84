// selvane-report run as its own process: exit statuses, standard streams and the
// environment, which calls into the library cannot show.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include "analysis/run/Report.h"
#include "analysis/run/Statistics.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/TextLines.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/TempDir.h"

namespace selvane::test {
namespace {

const std::string kEnd(kLineEnd);

#ifdef _WIN32
// Asks for the UTF-16 length first, with a null buffer, then converts into a string of exactly
// that size, so the command line keeps any non-ASCII path intact.
std::wstring Widen(const std::string& utf8)
{
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// Starts the program itself, without cmd.exe in between, with its standard streams on files.
Process RunDirectly(const std::string& commandLine, const std::filesystem::path& input,
                    const std::filesystem::path& out, const std::filesystem::path& err)
{
    // The handles are made inheritable here and CreateProcessW is passed TRUE for inheritance;
    // without both, the child would not get these files as its standard streams.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto open = [&](const std::filesystem::path& file, DWORD access, DWORD disposition) {
        return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    // With no input file, the child reads the NUL device and sees end of input at once instead of
    // waiting on the console.
    startup.hStdInput =
        open(input.empty() ? std::filesystem::path(L"NUL") : input, GENERIC_READ, OPEN_EXISTING);
    // CREATE_ALWAYS truncates, so each Launch in a test's loop reuses the same two files without
    // seeing the previous run's bytes.
    startup.hStdOutput = open(out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = open(err, GENERIC_WRITE, CREATE_ALWAYS);

    Process process;
    std::wstring command = Widen(commandLine);
    PROCESS_INFORMATION started{};
    // Creating a process can fail for reasons of the machine alone (a busy Wine server); that is
    // not the program's doing, so it gets a few tries before the test reports it.
    BOOL created = FALSE;
    for (int attempt = 0; attempt < 3 && !created; ++attempt) {
        created = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 nullptr, &startup, &started);
    }
    // GetLastError is read before the CloseHandle calls, which could replace it.
    const DWORD createError = created ? 0 : GetLastError();
    // The parent's copies are closed on success and on failure alike; the child keeps its own
    // inherited copies.
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        CloseHandle(handle);
    }
    if (!created) {
        process.err = "CreateProcess failed with error " + std::to_string(createError);
        return process;
    }
    // There is no timeout: a program that never exits stops the test here.
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    process.status = static_cast<int>(code);
    process.out = FileBytes(out);
    process.err = FileBytes(err);
    return process;
}
#endif

class ReportProcessTest : public testing::Test {
protected:
    // `input` becomes standard input; `before` goes in front of the program (environment, a
    // pipe) where a POSIX shell starts it.
    Process Launch(const std::string& args, const std::filesystem::path& input = {},
                   [[maybe_unused]] const std::string& before = "") const
    {
#ifdef _WIN32
        // With no application name, CreateProcessW takes the first token of this line, the quoted
        // executable, as the program to start.
        return RunDirectly(Quote(SELVANE_REPORT_EXE) + " " + args, input,
                           m_folder.Path() / "stdout", m_folder.Path() / "stderr");
#else
        // `before` is pasted in verbatim, so it must end in a space or a pipe, as in
        // "LC_ALL=xx_XX.nowhere " or "cat file | ".
        std::string command = before + Quote(SELVANE_REPORT_EXE) + " " + args;
        if (!input.empty()) {
            command += " <" + Quote(input.string());
        }
        return RunShell(command, m_folder.Path());
#endif
    }

    // Each test gets its own folder for input files and the captured standard streams.
    TempDir m_folder;
};

const std::string kThreeModels = "NCM\t67.82\nDUM\t74.15\nCXM\t72.03\n";

// The report without its date line, which depends on the minute of the run.
std::string AfterDateLine(const std::string& report)
{
    // Drops everything up to and including the first line end; text with no line end comes back
    // unchanged.
    const auto end = report.find(kEnd);
    return end == std::string::npos ? report : report.substr(end + kEnd.size());
}

TEST_F(ReportProcessTest, PrintsTheWindowsReportOnStandardOutput)
{
    const std::string file = m_folder.Write("models.txt", kThreeModels);
    const Process run = Launch(Quote(file));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");

    // The expected report is built by the library from the same bytes, so only the process
    // boundary differs between the two.
    std::istringstream in(kThreeModels);
    StreamLineSource lines(in);
    const auto records = ReadModelFile(lines, 3);
    const ReportText expected = BuildReport(records, CompareModels(records), file, "", "");
    // rfind with position 0 is a starts-with test: it can only return 0 or npos.
    EXPECT_EQ(run.out.rfind("Date: ", 0), 0u) << run.out;
    EXPECT_EQ(AfterDateLine(run.out), AfterDateLine(expected.body + expected.closing));
}

TEST_F(ReportProcessTest, ExitStatusAndStandardErrorSayWhatHappened)
{
    const std::string zero = m_folder.Write("zero.txt", "A\t0\nB\t5\n");
    const std::string high = m_folder.Write("high.txt", "A\t99999999999\nB\t99999999999\n");
    const std::string missing = (m_folder.Path() / "absent.txt").string();
    // `err` is a prefix of standard error, and `printed` says whether standard output is
    // non-empty. The cases show 0 for success, even with a data warning, 1 for data or file
    // failures, and 2 for usage errors.
    const struct {
        const char* meaning;
        std::string args;
        int status;
        std::string err; // the start of standard error
        bool printed;
    } cases[] = {
        {"zero warning, then the report", "-n 2 " + Quote(zero), 0,
         "BIC value of zero. Results are probably invalid. Check the data." + kEnd, true},
        {"no low BIC", "-n 2 " + Quote(high), 1,
         "Sorry, can't find low BIC value. Check the data." + kEnd, false},
        {"missing file", Quote(missing), 1,
         "The file \"" + missing + "\" cannot be read: it does not exist.", false},
        {"count out of range", "-n 100 " + Quote(zero), 2,
         "selvane-report: -n takes a whole number of models from 2 to 99, not '100'", false},
        {"zero warning under --strict", "--strict -n 2 " + Quote(zero), 1,
         "BIC value of zero. Results are probably invalid. Check the data." + kEnd, false},
        {"unknown option", "--colour " + Quote(zero), 2, "selvane-report: unknown option", false},
        {"no file", "", 2, "selvane-report: missing FILE", false},
        {"help", "--help", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const Process run = Launch(c.args);
        EXPECT_EQ(run.status, c.status);
        // For help, `err` is empty, so any standard error passes this check.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
        EXPECT_EQ(run.out.empty(), !c.printed);
    }
}

// Every line the program writes ends in the system's line end, CR LF on Windows, on both
// streams. A stream in text mode there would write each CR LF as CR CR LF.
TEST_F(ReportProcessTest, EveryLineEndsInTheSystemsLineEnd)
{
    const std::string models = m_folder.Write("models.txt", kThreeModels);
    const std::string oneModel = m_folder.Write("one.txt", "NCM\t67.82\n");
    const struct {
        const char* meaning;
        std::string args;
        bool onStandardError;
    } cases[] = {
        {"the report", Quote(models), false},
        {"the help", "--help", false},
        {"a data message", Quote(oneModel), true},
        {"a usage message of two lines", "--colour " + Quote(models), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const Process run = Launch(c.args);
        const std::string& text = c.onStandardError ? run.err : run.out;
        // ASSERT keeps the substr below from starting before the text's beginning; it also ends
        // the whole test, not just this case.
        ASSERT_GE(text.size(), kEnd.size());
        EXPECT_EQ(text.substr(text.size() - kEnd.size()), kEnd);
        std::string withoutLineEnds;
        // Each complete line end is skipped, so any CR or LF left over is a stray one. For
        // example, on Windows "a\r\r\n" leaves "a\r", which the check below catches.
        for (std::size_t at = 0; at < text.size();) {
            if (text.compare(at, kEnd.size(), kEnd) == 0) {
                at += kEnd.size();
            } else {
                withoutLineEnds += text[at++];
            }
        }
        EXPECT_EQ(withoutLineEnds.find_first_of("\r\n"), std::string::npos) << text;
    }
}

TEST_F(ReportProcessTest, ReadsStandardInput)
{
    const std::string file = m_folder.Write("models.txt", kThreeModels);
    // "-" names standard input, here redirected from the file; four CSV rows come out of three
    // models.
    const Process redirected = Launch("--format csv -", PathFromUtf8(file));
    EXPECT_EQ(redirected.status, 0) << redirected.err;
    EXPECT_EQ(ParseCsv(redirected.out).size(), 4u);

#ifndef _WIN32
    // A pipe cannot be read twice, so counting the models must not need a second pass.
    const Process piped = Launch("-", {}, "cat " + Quote(file) + " | ");
    EXPECT_EQ(piped.status, 0) << piped.err;
    // A report read from standard input names its file as "-".
    EXPECT_NE(piped.out.find("File: -" + kEnd), std::string::npos);
#endif
}

#ifndef _WIN32
TEST_F(ReportProcessTest, LocaleThatIsNotInstalledFallsBackToTheClassicOne)
{
    const std::string file = m_folder.Write("models.txt", kThreeModels);
    // Both variables name a locale that does not exist; the run must still succeed and print
    // nothing on standard error.
    const Process run = Launch(Quote(file), {}, "LC_ALL=xx_XX.nowhere LANG=xx_XX.nowhere ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The classic locale's short date and the hours and minutes.
    EXPECT_TRUE(
        std::regex_search(run.out, std::regex("^Date: \\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d\n")))
        << run.out.substr(0, 40);
}

TEST_F(ReportProcessTest, ReadsAShellsProcessSubstitution)
{
    // std::system returns non-zero when the shell cannot find bash.
    if (std::system("command -v bash >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no bash here to write <(command)";
    }
    const std::string file =
        m_folder.Write("models.csv", "model,BIC\nWGT,170.43\nWHP,162.52\nWQA,161.45\n");
    const std::string script = m_folder.Write(
        "run.sh", Quote(SELVANE_REPORT_EXE) + " --format csv --strict <(cat " + Quote(file) + ")");
    // The script runs under bash because POSIX sh has no process substitution.
    const Process run = RunShell("bash " + Quote(script), m_folder.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ParseCsv(run.out).size(), 4u);
}

TEST_F(ReportProcessTest, OutputThatCannotBeWrittenIsAFailure)
{
    // Every write to /dev/full fails, so the report cannot be flushed.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const std::string file = m_folder.Write("models.txt", kThreeModels);
    // Standard error goes to a file so its message can be read after the run.
    const std::string command = Quote(SELVANE_REPORT_EXE) + " " + Quote(file) + " >/dev/full 2>" +
                                Quote((m_folder.Path() / "err").string());
    // std::system returns a wait status, not the exit code, so the macros below decode it.
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_NE(FileBytes(m_folder.Path() / "err").find("could not be written"), std::string::npos);
}
#endif

} // namespace
} // namespace selvane::test

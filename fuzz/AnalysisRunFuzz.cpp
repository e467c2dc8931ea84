// A whole run, from the count field to the appended report, on an in-memory file.
// The first byte chooses N (2..99), the rest is the file.

#include "analysis/AnalysisRun.h"
#include "analysis/Report.h"
#include "analysis/Version.h"
#include "fuzz/FuzzCheck.h"
#include "tests/analysis/Reference.h"
#include "tests/support/FakeHost.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using selvane::fuzz::Require;
namespace test = selvane::test;

const std::string kRule = [] {
    std::string rule;
    for (int i = 0; i < 63; ++i) {
        rule += "\u2013";
    }
    return rule;
}();
const std::string kHeader = "Model               " // each title in 20 characters
                            " BIC                "
                            "\u0394BIC                "
                            "prob*               "
                            "BF**                ";

// The first `width - L` characters of `text` and 99 spaces, L being the text's length.
std::string Cell(const std::string& text, int width)
{
    const int keep = width - static_cast<int>(test::CodePoints(text));
    std::string padded = text + std::string(99, ' ');
    std::size_t end = 0;
    for (int taken = 0; taken < keep; ++taken) {
        ++end;
        while (end < padded.size() && (static_cast<unsigned char>(padded[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return keep > 0 ? padded.substr(0, end) : std::string();
}

// The row of model `i`, written from the layout: the cells' texts are printed by the
// reference, and the two thresholds read the printed texts back.
std::string ExpectedRow(const selvane::RunOutcome& outcome, std::size_t i)
{
    const auto& result = outcome.result;
    std::string posterior = test::ReferenceFormat(result.posterior[i], test::kPatterns[2]);
    if (test::ReferenceDecimal(posterior) < 0.0001) {
        posterior = "<.0001";
    }
    std::string bayes = ">99999";
    if (std::isfinite(result.bayesFactor[i])) {
        const std::string printed =
            test::ReferenceFormat(result.bayesFactor[i], test::kPatterns[3]);
        if (test::ReferenceDecimal(printed) <= 99999.0) {
            bayes = printed;
        }
    }
    return Cell(outcome.records[i].name, 20) +
           Cell(test::ReferenceFormat(outcome.records[i].bic, test::kPatterns[0]), 25) +
           Cell(test::ReferenceFormat(result.deltaBic[i], test::kPatterns[1]), 25) +
           Cell(posterior, 23) + Cell(bayes, 20 + static_cast<int>(test::CodePoints(bayes)));
}

std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(selvane::kLineEnd);
        Require(end != std::string_view::npos, "the report ends with a line end");
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + selvane::kLineEnd.size());
    }
    return lines;
}

void CheckReport(const test::FakeHost& host, const selvane::RunOutcome& outcome)
{
    const std::vector<std::string> lines = Lines(host.results);
    const std::size_t count = outcome.records.size();
    Require(lines.size() == count + 13, "the report has N + 13 lines");
    Require(lines[0] == "Date: " + host.date + "  " + host.time, "date line");
    Require(lines[1] == "File: " + outcome.fileName, "file line");
    Require(lines[2].empty(), "empty line after the file line");
    Require(lines[3] == kRule && lines[5] == kRule && lines[6 + count] == kRule, "rules");
    Require(lines[4] == kHeader, "header");
    for (std::size_t i = 0; i < count; ++i) {
        Require(lines[6 + i] == ExpectedRow(outcome, i), "model row");
        // A name is the user's text and may well read "nan"; the numbers after it may not.
        const std::string numbers = lines[6 + i].substr(Cell(outcome.records[i].name, 20).size());
        Require(numbers.find("nan") == std::string::npos, "no nan in the report");
    }
    Require(lines[7 + count] == "* BIC posterior probability or Schwarz weight", "footnote");
    Require(lines[8 + count] == "** Bayes Factor with best model compared to each candidate model",
            "footnote");
    Require(lines[9 + count].empty() && lines[10 + count] == selvane::version::kByLine &&
                lines[11 + count].empty() && lines[12 + count].empty(),
            "closing block");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    test::FakeHost host;
    host.countText = std::to_string(2 + data[0] % 98);
    host.fileText.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

    const auto outcome = selvane::RunAnalysis(host);
    if (!outcome) {
        Require(host.calls.back() == "FocusCountField" &&
                    host.calls.end()[-2] ==
                        "ShowMessage:Sorry, can't find low BIC value. Check the data.",
                "a run on an in-memory file ends early only for want of a low BIC");
        Require(host.results.empty() && !host.resultsVisible, "the report area is untouched");
        return 0;
    }

    const auto& result = outcome->result;
    Require(outcome->records.size() == static_cast<std::size_t>(2 + data[0] % 98),
            "exactly N records");
    double sum = 0.0;
    for (std::size_t i = 0; i < outcome->records.size(); ++i) {
        const double posterior = result.posterior[i];
        Require(posterior >= 0.0 && posterior <= 1.0, "posterior in [0, 1]");
        Require(std::isfinite(result.deltaBic[i]) && result.deltaBic[i] >= 0.0,
                "finite ΔBIC, never negative");
        Require(result.bayesFactor[i] >= 1.0, "the best model is never beaten");
        sum += posterior;
    }
    Require(std::fabs(sum - 1.0) <= 1e-12, "posteriors sum to 1");

    selvane::AppendReport(host, *outcome);
    CheckReport(host, *outcome);
    return 0;
}

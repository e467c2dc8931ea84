// A whole run, from the count field to the appended report, on an in-memory file.
// The first byte chooses N (2..99), the rest is the file. The report is checked for
// what holds whatever its numbers are: the layout's lines and cell positions, the rows
// in file order, the best model's row, posteriors that add up. The exact cells are
// left to the reference tests.

#include "analysis/Version.h"
#include "analysis/run/AnalysisRun.h"
#include "analysis/run/Report.h"
#include "analysis/text/LineEnd.h"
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

// The widths the layout gives the cells of a row; a cell holds its text of L
// characters and width − 2L spaces, except the last, which is always 20 characters.
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kBicWidth = 25;
constexpr std::size_t kDeltaWidth = 25;
constexpr std::size_t kPosteriorWidth = 23;
constexpr std::size_t kBayesWidth = 20;

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A printed number: digits, a point and digits, after a sign when `sign` is set.
bool IsNumber(std::string_view text, bool sign)
{
    if (sign) {
        if (text.empty() || (text.front() != '+' && text.front() != '-')) {
            return false;
        }
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    return point != std::string_view::npos && IsDigits(text.substr(0, point)) &&
           IsDigits(text.substr(point + 1));
}

// The start of such a number, as a cell too narrow for it shows it.
bool IsNumberStart(std::string_view text, bool sign)
{
    if (sign && !text.empty()) {
        if (text.front() != '+' && text.front() != '-') {
            return false;
        }
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view integer = text.substr(0, point);
    return (integer.empty() || IsDigits(integer)) &&
           (point == std::string_view::npos || text.size() == point + 1 ||
            IsDigits(text.substr(point + 1)));
}

// Whether `cell` is what the layout makes of a number in a cell of `width`: the number
// and width − 2L spaces; or, for a number too long for the cell, its first width − L
// characters, fewer than half the width and no space.
bool IsNumberCell(std::string_view cell, std::size_t width, bool sign)
{
    const std::size_t textEnd = cell.find_last_not_of(' ') + 1; // npos + 1 is 0
    const std::string_view text = cell.substr(0, textEnd);
    if (textEnd == cell.size()) {
        return 2 * cell.size() < width && IsNumberStart(text, sign);
    }
    return 2 * text.size() < width && cell.size() - textEnd == width - 2 * text.size() &&
           IsNumber(text, sign);
}

// The text of the cell of `width` that ends `cells`, where the text fits: the
// characters before the width − 2L spaces. Taken off `cells`.
std::string_view TakeLastCell(std::string_view& cells, std::size_t width)
{
    const std::size_t textEnd = cells.find_last_not_of(' ') + 1;
    const std::size_t spaces = cells.size() - textEnd;
    Require(spaces > 0 && spaces < width && (width - spaces) % 2 == 0 &&
                (width - spaces) / 2 <= textEnd,
            "a cell ends in its width less twice its text's length in spaces");
    const std::size_t length = (width - spaces) / 2;
    const std::string_view text = cells.substr(textEnd - length, length);
    cells = cells.substr(0, textEnd - length);
    return text;
}

struct PrintedRow {
    std::string_view middle; // the BIC's and the ΔBIC's cells
    std::string_view posterior;
    std::string_view bayes;
};

// A model row cut into its cells by the layout alone.
PrintedRow CutRow(std::string_view row, const std::string& name)
{
    const std::string nameCell = name + std::string(kNameWidth - 2 * test::CodePoints(name), ' ');
    Require(row.starts_with(nameCell), "a row starts with the name of its model, in file order");
    row.remove_prefix(nameCell.size());
    Require(row.size() >= kBayesWidth, "a row ends in the Bayes factor's 20 characters");
    PrintedRow printed;
    const std::string_view bayesCell = row.substr(row.size() - kBayesWidth);
    printed.bayes = bayesCell.substr(0, bayesCell.find(' '));
    Require(!printed.bayes.empty() &&
                bayesCell.find_first_not_of(' ', printed.bayes.size()) == std::string_view::npos,
            "the Bayes factor's cell is its text and spaces");
    printed.middle = row.substr(0, row.size() - kBayesWidth);
    printed.posterior = TakeLastCell(printed.middle, kPosteriorWidth);
    return printed;
}

// Whether the row's middle splits into a BIC cell and a ΔBIC cell as the layout makes
// them; with `delta`, into a BIC cell and exactly the ΔBIC cell that `delta` makes.
bool SplitsIntoBicAndDelta(std::string_view middle, std::string_view delta = {})
{
    if (!delta.empty()) {
        const std::string deltaCell =
            std::string(delta) + std::string(kDeltaWidth - 2 * delta.size(), ' ');
        return middle.ends_with(deltaCell) &&
               IsNumberCell(middle.substr(0, middle.size() - deltaCell.size()), kBicWidth, true);
    }
    for (std::size_t split = 0; split <= middle.size(); ++split) {
        if (IsNumberCell(middle.substr(0, split), kBicWidth, true) &&
            IsNumberCell(middle.substr(split), kDeltaWidth, false)) {
            return true;
        }
    }
    return false;
}

// The value a printed posterior stands for; "<.0001" stands for 0.
double PrintedPosterior(std::string_view text)
{
    if (text == "<.0001") {
        return 0.0;
    }
    Require(IsNumber(text, false), "a posterior prints as a number or <.0001");
    return test::ReferenceDecimal(text);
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

    // Each posterior prints rounded to four places, so the printed ones add up to 1
    // within half a unit of the fourth place per model.
    constexpr double kHalfUnit = 0.00005;
    constexpr double kSlack = 1e-9;
    double printedSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const PrintedRow row = CutRow(lines[6 + i], outcome.records[i].name);
        // A name is the user's text and may well read "nan"; the numbers after it may not.
        Require(row.middle.find("nan") == std::string_view::npos, "no nan in the report");
        const bool best = i + 1 == static_cast<std::size_t>(outcome.result.best);
        if (best) {
            Require(SplitsIntoBicAndDelta(row.middle, "0.00"), "the best model's ΔBIC is 0.00");
            Require(row.bayes == "1.0", "the best model's Bayes factor is 1.0");
        } else {
            Require(SplitsIntoBicAndDelta(row.middle), "a BIC cell, then a ΔBIC cell");
            Require(row.bayes == ">99999" ||
                        (IsNumber(row.bayes, false) && test::ReferenceDecimal(row.bayes) >= 1.0),
                    "a Bayes factor prints as at least 1.0, or >99999");
        }
        const double printed = PrintedPosterior(row.posterior);
        Require(std::fabs(printed - outcome.result.posterior[i]) <= kHalfUnit + kSlack,
                "each printed posterior is its own model's, to four places");
        printedSum += printed;
    }
    Require(std::fabs(printedSum - 1.0) <= static_cast<double>(count) * kHalfUnit + kSlack,
            "the printed posteriors add up to 1 within rounding");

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

    const auto outcome = selvane::RunAndReport(host);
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

    CheckReport(host, *outcome);
    return 0;
}

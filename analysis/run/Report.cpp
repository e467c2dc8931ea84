/*
 * Builds the text of one report and appends it to the host's results area. FormatNumber prints
 * each value by a digit pattern, and Cell pads or cuts it into its column. BuildReport lays out
 * the date, file, header, one row per record and the footnotes, and keeps the by-line apart in the
 * closing text. AppendReport shows the area, appends the body, sets the bold and only then appends
 * the closing.
 */
#include "analysis/run/Report.h"

#include "analysis/Version.h"
#include "analysis/run/AnalysisRun.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/Utf8.h"

#include <cmath>

namespace selvane {

namespace {

// FormatNumber reads only a leading "+" and the places after the point: this one gives 4 decimals,
// 1 of them kept even when it is zero.
constexpr std::string_view kBicPattern = "+########0.0###";
constexpr std::string_view kDeltaPattern = "#######0.00##";
constexpr std::string_view kPosteriorPattern = "0.00##";
constexpr std::string_view kBayesPattern = "#####0.0#";

// Seven units make a rule of 63 en dashes.
constexpr std::string_view kRuleUnit = "–––––––––"; // nine en dashes
constexpr int kRuleUnits = 7;
// Enough blanks that no cell built below runs out of padding.
constexpr std::size_t kFillerLength = 99;

constexpr std::string_view kHeader = "Model               "
                                     " BIC                "
                                     "ΔBIC                "
                                     "prob*               "
                                     "BF**                ";
constexpr std::string_view kPosteriorFootnote = "* BIC posterior probability or Schwarz weight";
constexpr std::string_view kBayesFootnote =
    "** Bayes Factor with best model compared to each candidate model";

// The first `width - L` characters of `text` followed by the filler, L being the
// text's length: so a long text shortens its own cell and may be cut.
std::string Cell(std::string_view text, int width)
{
    const auto length = static_cast<int>(CodePointCount(text));
    // "M1" at width 20 gives 18 characters: "M1" and 16 blanks; "+1234.5" at width 25 gives 18,
    // the number and 11 blanks.
    const int cellLength = width - length;
    if (cellLength <= 0) {
        return {};
    }
    std::string padded(text);
    padded.append(kFillerLength, ' ');
    return std::string(FirstCodePoints(padded, static_cast<std::size_t>(cellLength)));
}

std::string Rule()
{
    std::string rule;
    for (int i = 0; i < kRuleUnits; ++i) {
        rule += kRuleUnit;
    }
    return rule;
}

} // namespace

std::string FormatNumber(double value, std::string_view pattern)
{
    const bool plus = !pattern.empty() && pattern.front() == '+';
    const std::size_t point = pattern.find('.');
    int requiredDecimals = 0;
    int decimals = 0;
    // "0.00##" gives 4 decimals, 2 of them required.
    if (point != std::string_view::npos) {
        for (const char place : pattern.substr(point + 1)) {
            requiredDecimals += place == '0' ? 1 : 0;
            ++decimals;
        }
    }
    const bool negative = std::signbit(value);
    // Non-finite values are caught before FixedDecimal, which only prints finite magnitudes.
    if (!std::isfinite(value)) {
        if (std::isnan(value)) {
            return "nan";
        }
        return std::string(negative ? "-" : plus ? "+" : "") + "inf";
    }

    // The sign is put back after rounding, so that a value rounding to zero can lose it.
    std::string digits = FixedDecimal(std::fabs(value), decimals);

    // "#" places after the point drop trailing zeros; "0" places keep theirs.
    if (decimals > 0) {
        const std::size_t pointAt = digits.find('.');
        std::size_t keep = digits.size();
        const std::size_t minimum = pointAt + 1 + static_cast<std::size_t>(requiredDecimals);
        // 1234.5 by the BIC pattern: FixedDecimal gives "1234.5000", the minimum keeps one
        // decimal, and the zeros go to leave "1234.5", printed "+1234.5".
        while (keep > minimum && digits[keep - 1] == '0') {
            --keep;
        }
        if (keep == pointAt + 1) {
            --keep; // a pattern without "0" places after the point drops the point too
        }
        digits.resize(keep);
    }

    // A value that prints as zero gets no "-".
    const bool zero = digits.find_first_of("123456789") == std::string::npos;
    if (negative && !zero) {
        return "-" + digits;
    }
    if (plus) {
        return "+" + digits;
    }
    return digits;
}

ReportText BuildReport(const std::vector<ModelRecord>& records, const AnalysisResult& result,
                       const std::string& fileName, const std::string& shortDate,
                       const std::string& shortTime)
{
    const std::string rule = Rule();
    std::string body;
    const auto line = [&body](std::string_view text) {
        body += text;
        body += kLineEnd;
    };
    line("Date: " + shortDate + "  " + shortTime);
    line("File: " + fileName);
    line("");
    line(rule);
    line(kHeader);
    line(rule);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string posterior = FormatNumber(result.posterior[i], kPosteriorPattern);
        // A posterior rounding below 0.0001 at four places prints as "0.00", which reads as 0
        // here.
        if (LeadingNumber(posterior) < 0.0001) {
            posterior = "<.0001";
        }
        std::string bayes = FormatNumber(result.bayesFactor[i], kBayesPattern);
        // An infinite Bayes factor prints as "inf", whose leading number is 0, so it is tested
        // apart; 123456.0 prints "123456.0" and becomes ">99999".
        if (std::isinf(result.bayesFactor[i]) || LeadingNumber(bayes) > 99999.0) {
            bayes = ">99999";
        }
        std::string row = Cell(records[i].name, 20);
        row += Cell(FormatNumber(records[i].bic, kBicPattern), 25);
        row += Cell(FormatNumber(result.deltaBic[i], kDeltaPattern), 25);
        row += Cell(posterior, 23);
        // The last cell is a fixed 20 characters.
        row += Cell(bayes, 20 + static_cast<int>(CodePointCount(bayes)));
        line(row);
    }
    line(rule);
    line(kPosteriorFootnote);
    line(kBayesFootnote);

    // Kept out of the body so that AppendReport can set the bold before the by-line is added.
    std::string closing;
    closing += kLineEnd;
    closing += version::kByLine;
    closing += kLineEnd;
    closing += kLineEnd;
    closing += kLineEnd;
    return {std::move(body), std::move(closing)};
}

void AppendReport(AnalysisHost& host, const RunOutcome& outcome)
{
    // The date is taken before the time because the host's time reuses the moment the date took.
    host.ShowResults();
    const std::string date = host.ShortDateNow();
    const std::string time = host.ShortTimeNow();
    const ReportText report =
        BuildReport(outcome.records, outcome.result, outcome.fileName, date, time);
    host.SetResultsText(host.ResultsText() + report.body);
    // Offsets and lengths count code points, as AnalysisHost states; the call comes after the body
    // is in place and before the closing is added.
    host.SetResultsBold(1, 100);
    host.SetResultsText(host.ResultsText() + report.closing);
}

} // namespace selvane

// The SVG bar chart of the posterior probabilities: accessible by its title and description,
// drawn in the current colour, with no style or script of its own.

#include "analysis/formats/Forms.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace selvane::forms {

namespace {

// The most probable models, one bar each; the rest are summed in a line below.
constexpr std::size_t kMostBars = 30;
// A name longer than this is cut to one code point fewer plus "…", so that a label never exceeds
// 28 code points.
constexpr std::size_t kLongestName = 28;
constexpr int kCharacterWidth = 8; // of the 12-pixel sans-serif font, at its widest
// Within a row of 22 pixels this leaves 6 pixels between bars.
constexpr int kBarHeight = 16;
constexpr int kRowHeight = 22;
// The length of a bar at a posterior of 1.
constexpr int kBarWidth = 360;
// The y of the first bar, below the heading at 20 and the legend at 30 to 40.
constexpr int kTop = 52;

// The layout is computed once by Laid and read by each writer, so the frame, the bars and the
// lines below them agree on every position.
struct Chart {
    std::size_t bars = 0;
    std::vector<std::string> names; // of the bars, cut to kLongestName characters
    int left = 0;                   // where the bars start
    int width = 0;
    int axis = 0;
    int height = 0;
    bool rest = false; // whether some models have no bar
    std::string setHeading;
    std::string restCount;     // "2 more models" or "1 more model"
    std::string restPosterior; // of the models not drawn, together
};

// The posterior of the models not drawn, summed in log space so that it never reads as a
// false 0.
std::string RestPosterior(const EvidenceTable& table, std::size_t bars)
{
    // Ranked by posterior, so the first model not drawn is the largest term: 10^0.
    const double largest = table.ByRank(bars + 1).log10Posterior;
    // This is a base-10 log-sum-exp. The largest term is factored out and counted as the starting
    // 1. For example, log10 posteriors of -400 and -401 give sum 1 + 10^-1 = 1.1 and log10Rest =
    // -400 + 0.041 = -399.959. This requires at least one model beyond `bars`, which Laid checks
    // through chart.rest.
    double sum = 1.0;
    for (std::size_t k = bars + 2; k <= table.Size(); ++k) {
        sum += std::pow(10.0, table.ByRank(k).log10Posterior - largest);
    }
    const double log10Rest = largest + std::log10(sum);
    // The log is passed along so that a sum that underflows to 0 as a double is still written as
    // its true small value.
    return ProbabilityText(std::pow(10.0, log10Rest), [&] { return log10Rest; });
}

Chart Laid(const EvidenceTable& table)
{
    // With no models, bars is 0 and the chart has a frame only.
    Chart chart;
    chart.bars = std::min(kMostBars, table.Size());
    std::size_t longest = 0;
    for (std::size_t k = 1; k <= chart.bars; ++k) {
        std::string name(table.Model(table.ByRank(k).model).name);
        if (CodePointCount(name) > kLongestName) {
            name = std::string(FirstCodePoints(name, kLongestName - 1)) + "…";
        }
        // Width is measured in code points after cutting, since the ellipsis counts as one
        // character.
        longest = std::max(longest, CodePointCount(name));
        chart.names.push_back(std::move(name));
    }
    // Worked through for a longest name of 10 code points and 3 bars, without the rest line: left
    // = 24 + 10 × 8 = 104. Width = 104 + 360 + 90 = 554, which leaves room for the posterior text
    // after a full bar. Axis = 52 + 3 × 22 + 4 = 122, and height = 122 + 44 = 166. The rest line
    // would add 20 more.
    chart.left = 24 + static_cast<int>(longest) * kCharacterWidth;
    chart.width = chart.left + kBarWidth + 90;
    chart.axis = kTop + static_cast<int>(chart.bars) * kRowHeight + 4;
    chart.rest = chart.bars < table.Size();
    chart.height = chart.axis + 44 + (chart.rest ? 20 : 0);
    chart.setHeading = "the " + LevelPercent(table.Settings().level) + "% confidence set";
    if (chart.rest) {
        const std::size_t undrawn = table.Size() - chart.bars;
        chart.restCount = std::to_string(undrawn) + (undrawn == 1 ? " more model" : " more models");
        chart.restPosterior = RestPosterior(table, chart.bars);
    }
    return chart;
}

std::string Description(const EvidenceTable& table, const Chart& chart)
{
    // The text alternative names each drawn model with its posterior and whether it is in the set,
    // then the undrawn models together. WriteFrame escapes it for markup.
    std::string description =
        "Bar chart of the posterior probability of each model, most probable first; the " +
        std::to_string(table.ConfidenceSetSize()) + " models of " + chart.setHeading +
        " are drawn solid, the others pale.";
    for (std::size_t k = 1; k <= chart.bars; ++k) {
        const ReadableRow row = Readable(table, table.ByRank(k));
        description +=
            " " + row.name + ": " + row.posterior + (row.inConfidenceSet ? " (in the set)." : ".");
    }
    if (chart.rest) {
        description += ' ';
        description += chart.restCount;
        description += ": ";
        description += chart.restPosterior;
        description += " together.";
    }
    return description;
}

// The title, description, heading, legend and axis.
void WriteFrame(std::ostream& out, const EvidenceTable& table, const Chart& chart)
{
    const int left = chart.left;
    // Every shape is filled with the current colour, so the chart follows the text colour of
    // wherever it is placed. The title and description are tied to the image by role and
    // aria-labelledby.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << chart.width << "\" height=\""
        << chart.height << "\" viewBox=\"0 0 " << chart.width << " " << chart.height
        << "\" role=\"img\" aria-labelledby=\"selvane-chart-title selvane-chart-desc\" "
           "font-family=\"sans-serif\" font-size=\"12\" fill=\"currentColor\">"
        << kLineEnd << "<title id=\"selvane-chart-title\">Posterior probabilities of "
        << table.Size() << " models</title>" << kLineEnd << "<desc id=\"selvane-chart-desc\">"
        << MarkupEscaped(Description(table, chart)) << "</desc>" << kLineEnd;
    out << "<text x=\"" << left << "\" y=\"20\" font-weight=\"bold\">Posterior probability</text>"
        << kLineEnd;
    // The legend.
    out << "<rect x=\"" << left << "\" y=\"30\" width=\"12\" height=\"10\" fill-opacity=\"0.85\"/>"
        << "<text x=\"" << left + 18 << "\" y=\"39\">in " << MarkupEscaped(chart.setHeading)
        << "</text>"
        << "<rect x=\"" << left + 220 << "\" y=\"30\" width=\"12\" height=\"10\" "
        << "fill-opacity=\"0.25\" stroke=\"currentColor\"/>"
        << "<text x=\"" << left + 238 << "\" y=\"39\">outside it</text>" << kLineEnd;
    // Five grid lines, at posteriors 0, 0.25, 0.5, 0.75 and 1. For example, tick 2 lies at left +
    // 2 × 360 / 4 = left + 180, with its label 16 pixels below the axis.
    for (int tick = 0; tick <= 4; ++tick) {
        const int x = left + tick * kBarWidth / 4;
        out << "<line x1=\"" << x << "\" y1=\"" << kTop - 4 << "\" x2=\"" << x << "\" y2=\""
            << chart.axis << "\" stroke=\"currentColor\" stroke-opacity=\"0.3\"/>"
            << "<text x=\"" << x << "\" y=\"" << chart.axis + 16 << "\" text-anchor=\"middle\">"
            << FixedDecimal(tick / 4.0, 2) << "</text>" << kLineEnd;
    }
}

void WriteBars(std::ostream& out, const EvidenceTable& table, const Chart& chart)
{
    const int left = chart.left;
    for (std::size_t k = 1; k <= chart.bars; ++k) {
        const EvidenceRow row = table.ByRank(k);
        const ReadableRow text = Readable(table, row);
        // Each row starts 22 pixels below the last; text baselines sit 12 pixels into the bar.
        const int y = kTop + static_cast<int>(k - 1) * kRowHeight;
        // A negative posterior is drawn as a bar of width 0; a posterior of 0.5 gives width 180.0.
        const double barWidth = std::max(0.0, row.posterior) * kBarWidth;
        const std::string barText = FixedDecimal(barWidth, 1);
        // Each group carries a title with the full name, since the label beside the bar may have
        // been cut.
        out << "<g><title>" << MarkupEscaped(text.name) << ": posterior " << text.posterior
            << "</title>"
            << "<text x=\"" << left - 8 << "\" y=\"" << y + 12 << "\" text-anchor=\"end\">"
            << MarkupEscaped(chart.names[k - 1]) << "</text>"
            << "<rect x=\"" << left << "\" y=\"" << y << "\" width=\"" << barText << "\" height=\""
            << kBarHeight << "\" "
            << (row.inConfidenceSet ? "fill-opacity=\"0.85\""
                                    : "fill-opacity=\"0.25\" stroke=\"currentColor\"")
            << "/>"
            << "<text x=\"" << FixedDecimal(left + barWidth + 6, 1) << "\" y=\"" << y + 12 << "\">"
            << text.posterior << "</text></g>" << kLineEnd;
    }
}

} // namespace

void WriteSvg(std::ostream& out, const EvidenceTable& table)
{
    const Chart chart = Laid(table);
    WriteFrame(out, table, chart);
    WriteBars(out, table, chart);
    // The summary line sits 34 pixels below the axis, under the tick labels. The rest line at 54
    // uses the 20 extra pixels that Laid added to the height.
    out << "<text x=\"" << chart.left << "\" y=\"" << chart.axis + 34 << "\">Most probable first; "
        << table.ConfidenceSetSize() << " of the " << table.Size() << " models are in "
        << MarkupEscaped(chart.setHeading) << ".</text>" << kLineEnd;
    if (chart.rest) {
        out << "<text x=\"" << chart.left << "\" y=\"" << chart.axis + 54 << "\">"
            << chart.restCount << ", not drawn: " << chart.restPosterior << " together.</text>"
            << kLineEnd;
    }
    out << "</svg>" << kLineEnd;
}

} // namespace selvane::forms

#include "analysis/formats/EvidenceFormats.h"

#include "analysis/evidence/Evidence.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/Utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace selvane {
namespace {

// Models m1, m2, ... with these BICs, in this order.
EvidenceTable Computed(const std::vector<double>& bics, EvidenceSettings settings = {})
{
    ModelTable models;
    for (std::size_t i = 0; i < bics.size(); ++i) {
        models.models.push_back({"m" + std::to_string(i + 1), bics[i], i + 1});
    }
    return std::get<EvidenceTable>(EvidenceTable::Compute(models, settings));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(kLineEnd, start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + kLineEnd.size();
    }
    return lines;
}

TEST(EvidenceFormatsTest, ExponentTextCarriesAMantissaThatRoundsToTen)
{
    // Far beyond a double's range, the mantissa comes from the log10; rounded to one decimal
    // it can reach 10, which is 1.0 of the next power.
    const struct {
        const char* meaning;
        double deltaBic;
        std::string posterior;
        std::string bayesFactor;
    } cases[] = {
        {"a posterior's mantissa 9.995 rounds up", 2003.25, "1.0e-435", "1.0e+435"},
        {"a Bayes factor's mantissa 9.975 rounds up", 2003.24, "1.0e-435", "1.0e+435"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const EvidenceTable table = Computed({0, c.deltaBic});
        const ReadableRow far = Readable(table, table.ByRank(2));
        EXPECT_EQ(far.posterior, c.posterior);
        EXPECT_EQ(far.bayesFactor, c.bayesFactor);
    }
}

TEST(EvidenceFormatsTest, LatexEscapesEveryPercentThatWouldStartAComment)
{
    ModelTable models;
    models.models.push_back({"50% trimmed", 10, 1});
    models.models.push_back({"full", 12, 2});
    const auto computed = EvidenceTable::Compute(models, {});
    const std::string latex = EvidenceText(std::get<EvidenceTable>(computed), TableFormat::Latex);
    const struct {
        const char* meaning;
        std::string escaped;
    } cases[] = {
        {"the caption's confidence set", "The 95\\% confidence set holds"},
        {"the heading of the set's column", " & In 95\\% set \\\\"},
        {"a model's name", "    1 & 50\\% trimmed & "},
    };
    for (const auto& c : cases) {
        EXPECT_NE(latex.find(c.escaped), std::string::npos) << c.meaning << '\n' << latex;
    }
}

TEST(EvidenceFormatsTest, ChartSumsEveryModelItDoesNotDraw)
{
    // 30 bars; the rest of the models are summed in one line and in the description.
    const struct {
        const char* meaning;
        std::vector<double> bics;
        std::string together;
    } cases[] = {
        {"32 tied models: the 2 not drawn hold 1/16", std::vector<double>(32, 7.0), "0.0625"},
        {"2 models far behind: a sum in exponent text",
         [] {
             std::vector<double> bics(30, 0.0);
             bics.insert(bics.end(), {40.0, 40.0});
             return bics;
         }(),
         "1.4e-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const std::string svg = EvidenceText(Computed(c.bics), TableFormat::Svg);
        EXPECT_NE(svg.find("2 more models, not drawn: " + c.together + " together."),
                  std::string::npos)
            << svg;
        EXPECT_NE(svg.find("2 more models: " + c.together + " together.</desc>"),
                  std::string::npos);
    }
}

TEST(EvidenceFormatsTest, TextFootnotesWrapAtTheRule)
{
    const std::vector<double> twelve = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    const struct {
        const char* meaning;
        std::vector<double> bics;
        EvidenceScale scale;
        std::string wholeLine; // a line that a word one column too long ends
    } cases[] = {
        {"a narrow table's scale note",
         {10, 11},
         EvidenceScale::Raftery1995,
         "Evidence for the model with the smallest BIC against each model: Raftery (1995),"},
        {"a table wider than a screen's set note", twelve, EvidenceScale::KassRaftery1995,
         "The 95% confidence set holds 6 of the 12 models: the fewest top-ranked models whose "
         "posterior probabilities"},
        {"a priors note",
         {10, 11},
         EvidenceScale::Jeffreys1961,
         "Prior probabilities equal; BF is the Bayes factor of the model with the smallest BIC "
         "against"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const std::string text = EvidenceText(Computed(c.bics, {c.scale, 0.95}), TableFormat::Text);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_GT(lines.size(), 2u);
        const std::size_t rule = lines[1].size();
        for (const std::string& line : lines) {
            EXPECT_LE(CodePointCount(line), rule) << line;
        }
        const std::string end(kLineEnd);
        EXPECT_NE(text.find(end + c.wholeLine + end), std::string::npos) << text;
    }
}

} // namespace
} // namespace selvane

/*
 * Checks the readable forms of an evidence table: the column headings, the ReadableRow fields, the
 * text of each TableFormat, MethodsText and NoteLine. Lines splits text at kLineEnd, CsvFields
 * splits one unquoted CSV record, and Headings joins the readable column headings with "|". Most
 * tests build a ModelTable with test::Models, turn it into a table with test::Table, and then
 * search the formatted output for expected fragments. The fit test also cross-checks that empty
 * CSV fields and JSON nulls agree in number.
 */
#include "analysis/formats/EvidenceFormats.h"

#include "analysis/evidence/Evidence.h"
#include "analysis/text/LineEnd.h"
#include "analysis/text/Utf8.h"
#include "tests/analysis/EvidenceTables.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace selvane {
namespace {

using test::Models;
using test::Table;

// A final piece with no line end after it is still kept as a line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(kLineEnd, start);
        lines.push_back(text.substr(start, end - start));
        // With no further line end, start jumps to the end of the text, so the loop stops after
        // this piece.
        start = end == std::string::npos ? text.size() : end + kLineEnd.size();
    }
    return lines;
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The fields of a CSV record, which holds no quoted field here, without its CR LF.
std::vector<std::string> CsvFields(std::string record)
{
    // A trailing CR is dropped, so a record split at LF alone still yields clean fields.
    if (record.ends_with('\r')) {
        record.pop_back();
    }
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = record.find(',', start);
        fields.push_back(record.substr(start, comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Headings are joined with "|" and have no leading separator, as in "Rank|Model|BIC".
std::string Headings(const EvidenceTable& table)
{
    std::string headings;
    for (const ReadableColumn& column : ReadableColumns(table)) {
        headings += headings.empty() ? "" : "|";
        headings += column.heading;
    }
    return headings;
}

TEST(EvidenceFormatsTest, FitBesideTheBicIsShownWhereKnown)
{
    // Two models of 500 observations; by hand, ln(502 / 24) = 3.0405463 and ln 500 + 1 =
    // 7.2146081, so m1 (log L −1000, k 5) has SABIC 2000 + 15.2027 and CAIC 2000 + 36.0730,
    // and m2 (log L −995.5, k 8) has SABIC 1991 + 24.3244 and CAIC 1991 + 57.7169.
    using Fit = std::array<std::optional<double>, 4>; // n, log L, SABIC, CAIC
    // Each case sets n, log L, k and a given SABIC, and expects both the headings and the n, log
    // L, SABIC and CAIC values shown.
    const struct {
        const char* meaning;
        std::vector<double> n, logL, k, sabic;
        std::string headings; // up to the BIC; the rest are always there
        std::vector<std::string> sabicText, caicText;
        std::vector<Fit> records; // of m1 and m2
    } cases[] = {
        {"log L, k and n of every model: SABIC and CAIC computed",
         {500, 500},
         {-1000, -995.5},
         {5, 8},
         {},
         "Rank|Model|n|log L|k|SABIC|CAIC|BIC",
         {"2015.20", "2015.32"},
         {"2036.07", "2048.72"},
         {Fit{500, -1000, 2015.2027314, 2036.0730405},
          Fit{500, -995.5, 2015.3243703, 2048.7168648}}},
        {"a SABIC as given is taken over the one computed",
         {500, 500},
         {-1000, -995.5},
         {5, 8},
         {2015.125, 2016.5},
         "Rank|Model|n|log L|k|SABIC|CAIC|BIC",
         {"2015.125", "2016.5"},
         {"2036.07", "2048.72"},
         {Fit{500, -1000, 2015.125, 2036.0730405}, Fit{500, -995.5, 2016.5, 2048.7168648}}},
        {"a model without log L has neither criterion",
         {500, 500},
         {-1000, kNone},
         {5, 8},
         {},
         "Rank|Model|n|log L|k|SABIC|CAIC|BIC",
         {"2015.20", ""},
         {"2036.07", ""},
         {Fit{500, -1000, 2015.2027314, 2036.0730405},
          Fit{500, std::nullopt, std::nullopt, std::nullopt}}},
        {"a positive log L (of a density) gives criteria below 0",
         {500, 500},
         {1010, -995.5},
         {5, 8},
         {},
         "Rank|Model|n|log L|k|SABIC|CAIC|BIC",
         {"-2004.80", "2015.32"},
         {"-1983.93", "2048.72"},
         {Fit{500, 1010, -2004.7972686, -1983.9269595},
          Fit{500, -995.5, 2015.3243703, 2048.7168648}}},
        {"an n of 0 has no logarithm",
         {0, 500},
         {-1000, -995.5},
         {5, 8},
         {},
         "Rank|Model|n|log L|k|SABIC|CAIC|BIC",
         {"", "2015.32"},
         {"", "2048.72"},
         {Fit{0, -1000, std::nullopt, std::nullopt}, Fit{500, -995.5, 2015.3243703, 2048.7168648}}},
        {"a SABIC given alone: no n, log L or CAIC",
         {},
         {},
         {},
         {2015.125, kNone},
         "Rank|Model|SABIC|BIC",
         {"2015.125", ""},
         {"", ""},
         {Fit{std::nullopt, std::nullopt, 2015.125, std::nullopt}, Fit{}}},
        {"log L and n without k: no criterion",
         {500, 500},
         {-1000, -995.5},
         {},
         {},
         "Rank|Model|n|log L|BIC",
         {"", ""},
         {"", ""},
         {Fit{500, -1000, std::nullopt, std::nullopt},
          Fit{500, -995.5, std::nullopt, std::nullopt}}},
        {"none of the fit: no column, empty fields",
         {},
         {},
         {},
         {},
         "Rank|Model|BIC",
         {"", ""},
         {"", ""},
         {Fit{}, Fit{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        // The BICs 2031.07 and 2040.72 match the hand-worked criteria above: m1 has 2000 +
        // 5·3.0405463 = 2015.2027, shown as "2015.20".
        ModelTable models = Models({2031.07, 2040.72});
        models.sampleSizes = c.n;
        models.logLikelihoods = c.logL;
        models.parameters = c.k;
        models.sabics = c.sabic;
        const EvidenceTable table = Table(models);
        // Whatever fit columns come before it, the headings from ΔBIC on are the same in every
        // case.
        EXPECT_EQ(Headings(table), c.headings + "|ΔBIC|Prior|Posterior|Cumulative|BF|Evidence");
        const std::string csv = EvidenceText(table, TableFormat::Csv);
        const std::string json = EvidenceText(table, TableFormat::Json);
        std::size_t nulls = 0;
        for (std::size_t position = 0; position < 2; ++position) {
            // Rows are taken by data position, so position 0 is always m1.
            const ReadableRow row = Readable(table, table.ByPosition(position));
            EXPECT_EQ(row.sabic, c.sabicText[position]);
            EXPECT_EQ(row.caic, c.caicText[position]);
            const std::vector<std::string> fields = CsvFields(Lines(csv)[position + 1]);
            // Each record has 18 fields, and fields 14 to 17 hold n, log L, SABIC and CAIC in the
            // order of Fit.
            ASSERT_EQ(fields.size(), 18u);
            for (std::size_t f = 0; f < 4; ++f) {
                const std::string& field = fields[14 + f];
                const std::optional<double> expected = c.records[position][f];
                // Counts the values expected to be missing, so the JSON can be held to the same
                // number of nulls.
                nulls += expected ? 0 : 1;
                if (!expected) {
                    EXPECT_EQ(field, "");
                } else {
                    ASSERT_FALSE(field.empty()) << f;
                    // Computed criteria are printed rounded, so the comparison allows a 1e-6
                    // tolerance.
                    EXPECT_NEAR(std::stod(field), *expected, 1e-6) << f;
                }
            }
        }
        std::size_t jsonNulls = 0;
        for (const char* field :
             {"\"n\": null", "\"log_likelihood\": null", "\"sabic\": null", "\"caic\": null"}) {
            for (std::size_t at = json.find(field); at != std::string::npos;
                 at = json.find(field, at + 1)) {
                ++jsonNulls;
            }
        }
        // Each empty CSV field among the four must match exactly one null for the same key in the
        // JSON.
        EXPECT_EQ(jsonNulls, nulls) << json;
    }
}

TEST(EvidenceFormatsTest, ClassesAndEntropyAreShownWhereGiven)
{
    ModelTable models = Models({2031.07, 2040.72});
    models.classes = {2, 3};
    models.entropies = {0.812, kNone};
    const EvidenceTable table = Table(models);
    // Classes and Entropy come before the BIC.
    EXPECT_TRUE(Headings(table).starts_with("Rank|Model|Classes|Entropy|BIC|")) << Headings(table);
    const std::string text = EvidenceText(table, TableFormat::Text);
    EXPECT_TRUE(text.starts_with("Rank  Model  Classes  Entropy      BIC")) << text;
    EXPECT_NE(text.find("   1  m1           2    0.812  2031.07"), std::string::npos) << text;
    // The missing entropy of m2 leaves blank space under its heading, and the BIC stays aligned.
    EXPECT_NE(text.find("   2  m2           3           2040.72"), std::string::npos) << text;
}

TEST(EvidenceFormatsTest, CriteriaAreSaidToBeDescriptiveWhereShown)
{
    const struct {
        const char* meaning;
        std::vector<double> k, sabic;
        std::vector<std::string> said, unsaid;
    } cases[] = {
        {"both",
         {5, 8},
         {},
         {"Sclove, S. L. (1987)", "Bozdogan, H. (1987)", "are reported as descriptive only",
          "(SABIC; Sclove, 1987)", "(CAIC; Bozdogan, 1987)"},
         {}},
        {"SABIC as given alone",
         {},
         {2015.125, 2016.5},
         {"Sclove, S. L. (1987)", "is reported as descriptive only"},
         {"Bozdogan", "CAIC"}},
        {"neither", {}, {}, {}, {"Sclove", "Bozdogan", "descriptive only"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        ModelTable models = Models({2031.07, 2040.72});
        models.parameters = c.k;
        models.sabics = c.sabic;
        // k alone gives no criterion, so n and log L are set whenever k is, which makes both SABIC
        // and CAIC computable.
        if (!c.k.empty()) {
            models.sampleSizes = {500, 500};
            models.logLikelihoods = {-1000, -995.5};
        }
        const EvidenceTable table = Table(models);
        const std::string methods = MethodsText(table);
        const std::string text = EvidenceText(table, TableFormat::Text);
        for (const std::string& part : c.said) {
            EXPECT_NE(methods.find(part), std::string::npos) << part << '\n' << methods;
        }
        for (const std::string& part : c.unsaid) {
            EXPECT_EQ(methods.find(part), std::string::npos) << part << '\n' << methods;
            EXPECT_EQ(text.find(part), std::string::npos) << part << '\n' << text;
        }
        // The text table says "descriptive only" exactly when the methods cite a criterion.
        EXPECT_EQ(text.find("descriptive only") != std::string::npos, !c.said.empty()) << text;
    }
}

TEST(EvidenceFormatsTest, LatexHasNoCharacterBeyondAsciiOfItsOwn)
{
    // pdflatex stops on a character its input encoding does not set up, such as Δ or −.
    ModelTable models = Models({10, 10, 12});
    models.parameters = {5, 5, 8};
    models.sampleSizes = {500, 500, 500};
    models.logLikelihoods = {-1000, -1000, -995.5};
    // Every evidence scale is tried, with and without unequal priors.
    for (const EvidenceScale scale : kEvidenceScales) {
        for (const bool priors : {false, true}) {
            SCOPED_TRACE(std::string(Describe(scale).key) + (priors ? " with priors" : ""));
            ModelTable given = models;
            if (priors) {
                given.priors = {1, 2, 3};
            }
            const std::string latex = EvidenceText(Table(given, {scale, 0.95}), TableFormat::Latex);
            for (const char c : latex) {
                // Every byte must be ASCII, so a Δ can only appear as the macro checked below.
                ASSERT_LT(static_cast<unsigned char>(c), 0x80) << latex;
            }
            EXPECT_NE(latex.find("$\\Delta$BIC"), std::string::npos);
        }
    }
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
        // With BICs 0 and deltaBic, the model ranked 2 sits far behind, and its Bayes factor
        // exceeds a double's range.
        const EvidenceTable table = Table(Models({0, c.deltaBic}));
        const ReadableRow far = Readable(table, table.ByRank(2));
        // The mantissa rolls over to 1.0 and the exponent goes up by one, instead of printing
        // 10.0e+434.
        EXPECT_EQ(far.posterior, c.posterior);
        EXPECT_EQ(far.bayesFactor, c.bayesFactor);
    }
}

TEST(EvidenceFormatsTest, LatexEscapesEveryPercentThatWouldStartAComment)
{
    ModelTable models;
    models.models.push_back({"50% trimmed", 10, 1});
    models.models.push_back({"full", 12, 2});
    // The % in the model name, the caption and the set column heading must all be escaped, or
    // LaTeX would read the rest of the line as a comment.
    const std::string latex = EvidenceText(Table(models), TableFormat::Latex);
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
        {"31 tied models: the 1 not drawn holds 1/31", std::vector<double>(31, 7.0), "0.0323"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const std::string svg = EvidenceText(Table(Models(c.bics)), TableFormat::Svg);
        // Thirty bars are drawn, and the rest are counted, with "model" singular for one.
        const std::size_t undrawn = c.bics.size() - 30;
        const std::string more =
            std::to_string(undrawn) + (undrawn == 1 ? " more model" : " more models");
        // For 32 tied models each holds 1/32, so the 2 not drawn hold 0.0625. The sum appears in
        // both the visible text and the SVG desc.
        EXPECT_NE(svg.find(">" + more + ", not drawn: " + c.together + " together."),
                  std::string::npos)
            << svg;
        EXPECT_NE(svg.find(" " + more + ": " + c.together + " together.</desc>"),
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
        const std::string text =
            EvidenceText(Table(Models(c.bics), {c.scale, 0.95}), TableFormat::Text);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_GT(lines.size(), 2u);
        // The second line is the rule, and its length is the widest any line may be.
        const std::size_t rule = lines[1].size();
        for (const std::string& line : lines) {
            // Code points are counted instead of bytes, because Δ takes more than one byte.
            EXPECT_LE(CodePointCount(line), rule) << line;
        }
        const std::string end(kLineEnd);
        // The expected line stands between two line ends, so it was filled up to a word break and
        // not cut.
        EXPECT_NE(text.find(end + c.wholeLine + end), std::string::npos) << text;
    }
}

TEST(EvidenceFormatsTest, EachFormatEscapesNamesForItsReader)
{
    ModelTable models = Models({10, 12});
    models.models[0].name = "a|b_<c>&\"d\"";
    const EvidenceTable table = Table(models);
    const struct {
        TableFormat format;
        std::string escaped;
    } cases[] = {
        {TableFormat::Text, "a|b_<c>&\"d\""},
        {TableFormat::Markdown, "a\\|b\\_\\<c\\>&\"d\""},
        {TableFormat::Latex, "a|b\\_<c>\\&\"d\""},
        {TableFormat::Html, "a|b_&lt;c&gt;&amp;&quot;d&quot;"},
        {TableFormat::Svg, "a|b_&lt;c&gt;&amp;&quot;d&quot;"},
        {TableFormat::Csv, "\"a|b_<c>&\"\"d\"\"\""},
        {TableFormat::Json, "\"a|b_<c>&\\\"d\\\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatKey(c.format));
        EXPECT_NE(EvidenceText(table, c.format).find(c.escaped), std::string::npos);
        // Each format's key must map back to the same format.
        EXPECT_EQ(FormatNamed(FormatKey(c.format)), c.format);
    }
}

TEST(EvidenceFormatsTest, LatexWritesPowersOfTen)
{
    const ModelTable models = Models({100, 2100});
    const std::string latex = EvidenceText(Table(models), TableFormat::Latex);
    // A ΔBIC of 2000 gives a Bayes factor near 2.0 × 10^434 and a posterior near its reciprocal,
    // both written as LaTeX powers of ten.
    EXPECT_NE(latex.find("$2.0 \\times 10^{434}$"), std::string::npos) << latex;
    EXPECT_NE(latex.find("$5.1 \\times 10^{-435}$"), std::string::npos);
    EXPECT_NE(latex.find("\\toprule"), std::string::npos);
}

TEST(EvidenceFormatsTest, ChartIsAccessibleDeterministicAndStyleFree)
{
    std::vector<double> bics;
    // The 10 models not drawn are far behind: their posterior is tiny, but not 0.
    for (int i = 0; i < 40; ++i) {
        bics.push_back(100 + i * 2.0);
    }
    const ModelTable models = Models(bics);
    const EvidenceTable table = Table(models);
    const std::string svg = EvidenceText(table, TableFormat::Svg);
    // Two renderings of the same table must be byte for byte equal.
    EXPECT_EQ(svg, EvidenceText(table, TableFormat::Svg));
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_NE(svg.find("<title id=\"selvane-chart-title\">Posterior probabilities of 40 models"),
              std::string::npos);
    EXPECT_NE(svg.find("<desc id=\"selvane-chart-desc\">"), std::string::npos);
    EXPECT_NE(svg.find("10 more models, not drawn: 9.4e-14 together."), std::string::npos) << svg;
    // The SVG may carry no style, script or link, and its colour comes from currentColor.
    for (const char* banned : {"<style", "style=", "<script", "href"}) {
        EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
    }
    EXPECT_NE(svg.find("fill=\"currentColor\""), std::string::npos);
}

TEST(EvidenceFormatsTest, TextTableAlignsColumnsAndCarriesTheNotes)
{
    ModelTable models = Models({161.45, 162.52, 170.43});
    models.models[0].name = "Ünïcödé";
    models.parameters = {5, 4, 3};
    const EvidenceTable table = Table(models);
    // One header note, passed as a one-element span, must appear under "Notes on the data:".
    const ReadNote note{1, NoteKind::Header, "a header, skipped.", false};
    const std::string text = EvidenceText(table, TableFormat::Text, {false, std::span(&note, 1)});
    const std::string end(kLineEnd);
    // Ünïcödé has 7 code points, so the Model column is 7 wide and "Model" is padded by two
    // spaces.
    EXPECT_TRUE(text.starts_with("Rank  Model    k     BIC  ΔBIC   Prior  Posterior  Cumulative"))
        << text;
    // Three models with equal priors give a prior of 0.3333 each.
    EXPECT_NE(text.find(end + "   1  Ünïcödé  5  161.45  0.00  0.3333     0.6262      0.6262"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Raftery (1995)"), std::string::npos);
    EXPECT_NE(text.find("Notes on the data:" + end + "  line 1: a header, skipped." + end),
              std::string::npos);
}

TEST(EvidenceFormatsTest, MethodsCiteWhatTheyUse)
{
    const ModelTable models = Models({10, 12});
    const struct {
        EvidenceScale scale;
        const char* cited;
        const char* absent;
    } cases[] = {
        {EvidenceScale::Raftery1995, "Raftery, A. E. (1995)", "Jeffreys, H."},
        {EvidenceScale::Jeffreys1961, "Jeffreys, H. (1961). Theory of probability", "Lee, M. D."},
        {EvidenceScale::LeeWagenmakers2013, "Lee, M. D., & Wagenmakers, E.-J. (2013)",
         "Jeffreys, H."},
    };
    for (const auto& c : cases) {
        // A level of 0.9 must appear as "90% confidence set", and each scale cites its own source
        // and not another's.
        const std::string methods = MethodsText(Table(models, {c.scale, 0.9}));
        for (const char* part : {c.cited, "Schwarz, G. (1978)", "Kass, R. E., & Raftery, A. E.",
                                 "Burnham, K. P., & Anderson, D. R. (2002)", "90% confidence set",
                                 "equal prior probabilities", "The 2 candidate models"}) {
            EXPECT_NE(methods.find(part), std::string::npos) << part;
        }
        EXPECT_EQ(methods.find(c.absent), std::string::npos);
    }
}

TEST(EvidenceFormatsTest, NotesNameTheirPlace)
{
    const struct {
        ReadNote note;
        std::string line;
    } cases[] = {
        {{.line = 3, .text = "a note."}, "line 3: a note."},
        {{.line = 0, .text = "of the whole."}, "of the whole."},
        {{.line = 40, .text = "a note.", .file = "runs/c2/lca.out"}, "runs/c2/lca.out:40: a note."},
        {{.line = 0, .text = "a note.", .file = "runs/c3/lca.out"}, "runs/c3/lca.out: a note."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteLine(c.note), c.line);
    }
}

} // namespace
} // namespace selvane

/*
 * Tests CompareReadings, which lists the places where the report's reading of a model file differs
 * from a careful reading of the same text. Each case's data is read twice: by ReadAsWindow, which
 * takes a fixed count of lines from a line source as the report does, and by ReadCarefully, which
 * is given the same count as expectedCount. The differences are reduced to line and kind in order
 * and compared with the row. Where a row gives one, the first difference's text must also match
 * exactly.
 */
#include "analysis/reading/ReadingDifferences.h"

#include "analysis/reading/TableReader.h"
#include "analysis/text/TextLines.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace selvane {
namespace {

using enum DifferenceKind;

// One row: the file's text, the model count given to both readings, the expected differences in
// order, and optionally the expected text of the first difference.
struct DifferenceCase {
    const char* meaning;
    std::string data;
    // An int here, converted to size_t for ReadCarefully.
    int count;
    std::vector<std::pair<std::size_t, DifferenceKind>> found; // line and kind, in order
    // Left empty, the text of the first difference is not checked.
    std::string firstText{};                                   // where it matters

    friend void PrintTo(const DifferenceCase& row, std::ostream* out) { *out << row.meaning; }
};

class ReadingDifferencesTest : public testing::TestWithParam<DifferenceCase> {};

TEST_P(ReadingDifferencesTest, NamesWhereTheReportReadTheDataOtherwise)
{
    const DifferenceCase& c = GetParam();
    // The line source draws lines from the stream, and the report's reading consumes them.
    TextStream stream(c.data);
    StreamLineSource lines(stream);
    const ModelTable asReported = ReadAsWindow(lines, c.count);
    const ModelTable careful =
        ReadCarefully(c.data, {.expectedCount = static_cast<std::size_t>(c.count)});
    // The comparison needs a usable careful reading; the first problem's text is shown if there is
    // none.
    ASSERT_TRUE(careful.Usable()) << careful.problems.front().text;

    const std::vector<ReadingDifference> found = CompareReadings(asReported, careful);
    std::vector<std::pair<std::size_t, DifferenceKind>> places;
    for (const ReadingDifference& difference : found) {
        places.emplace_back(difference.line, difference.kind);
    }
    EXPECT_EQ(places, c.found);
    // The text is checked only when the row names one and at least one difference was found.
    if (!c.firstText.empty() && !found.empty()) {
        EXPECT_EQ(found.front().text, c.firstText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, ReadingDifferencesTest,
    testing::Values(
        DifferenceCase{"the same reading", "A\t1\nB\t2.5\n", 2, {}},
        DifferenceCase{"a header taken for a model, and the last model left out",
                       "Model,BIC\nA,1\nB,2\nC,3\n",
                       3,
                       {{1, HeaderTakenAsModel}, {4, ModelsLeftOut}},
                       "a header, which the report took for a model named \"Model\" with a BIC "
                       "of 0."},
        DifferenceCase{"a count one too high",
                       "A,1\nB,2\n",
                       3,
                       {{2, CountDiffers}},
                       "the file holds 2 models, but the count is 3."},
        DifferenceCase{"a count two too low",
                       "A,1\nB,2\nC,3\nD,4\n",
                       2,
                       {{3, CountDiffers}, {3, ModelsLeftOut}},
                       "the file holds 4 models, but the count is 2."},
        DifferenceCase{"decimal commas in a tab file",
                       "A\t243,49\nB\t250,1\n",
                       2,
                       {{1, DecimalComma}},
                       "the BIC is written with a decimal comma, where the report's number ends: "
                       "it read 243 in place of 243.49."},
        DifferenceCase{"semicolons and decimal commas, as R's write.csv2 writes them",
                       "WGT;170,43\nWHP;162,52\n",
                       2,
                       {{1, SeparatorNotSplit}},
                       "fields are separated by semicolons, which the report does not split at: "
                       "it took the line for a model named \"WGT;170\" with a BIC of 43, not "
                       "\"WGT\" with 170.43."},
        DifferenceCase{"R's console, with blanks between the fields",
                       "   df      BIC\nm1  3 170.4316\nm2  4 165.1\n",
                       3,
                       {{1, HeaderTakenAsModel}, {2, SeparatorNotSplit}, {3, CountDiffers}}},
        DifferenceCase{"names cut to 8 characters, two of them to the same",
                       "model_full_a,10\nmodel_full_b,12\nshort,14\nmodel_reduced,15\n",
                       4,
                       {{1, NameCut}},
                       "the report shows at most 8 characters of a name: \"model_full_a\" is "
                       "\"model_fu\" there, and 2 more names are cut; \"model_full_a\" and "
                       "\"model_full_b\" both became \"model_fu\"."},
        DifferenceCase{"a long name repeated is one name cut, not two that became one",
                       "model_full_a,10\nmodel_full_a,12\nshort,14\n",
                       3,
                       {{1, NameCut}},
                       "the report shows at most 8 characters of a name: \"model_full_a\" is "
                       "\"model_fu\" there, and 1 more name is cut."},
        DifferenceCase{"a blank line among the models",
                       "A,1\n\nB,2\n",
                       3,
                       {{2, BlankLineAsModel}, {3, CountDiffers}},
                       "a blank line, which the report took for a model with no name and a BIC "
                       "of 0."},
        DifferenceCase{"an exponent the report reads only up to its e",
                       "A,1.5e3\nB,1400\n",
                       2,
                       {{1, OtherBic}},
                       "the report read the BIC of \"A\" as 1.5, not 1500."},
        DifferenceCase{"quotes that the report keeps",
                       "\"A\",1\n\"B\",2\n",
                       2,
                       {{1, OtherName}},
                       "the report read the name as \"\"A\"\", not \"A\"."}));

} // namespace
} // namespace selvane

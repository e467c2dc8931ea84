/*
 * Tests the readers of model tables: ReadCarefully, which works out the separator, header, columns
 * and decimal mark of loose text and leaves a note for each finding; ReadAsWindow, which reads a
 * fixed count of lines and notes those it doubts; and SplitFields, which cuts one line into
 * fields. A ReaderCase gives input and then either the names and BICs with every note's line and
 * kind in order, or the line and a text fragment of the first problem. Two streambuf classes feed
 * StreamLineSource an endless run of models or one huge line, to show reading stops at the model
 * limit and at 64 KiB.
 */
#include "analysis/reading/TableReader.h"

#include "analysis/reading/Fields.h"
#include "analysis/text/TextLines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace selvane {
namespace {

// The line and kind a note must have; the text is checked only in tests that spell it out.
struct Note {
    std::size_t line;
    NoteKind kind;
};

// Aggregate-initialized in field order, so a refused case writes empty names, bics and notes
// before its problemLine and problemPart, and a case giving parameters or priors must also spell
// out problemLine 0 and an empty problemPart to reach them.
struct ReaderCase {
    const char* meaning;
    std::string data;
    std::vector<std::string> names; // empty: a problem stops the table
    std::vector<double> bics;
    std::vector<Note> notes{};        // every note, in line order
    std::size_t problemLine = 0;      // where names is empty
    std::string problemPart{};        // a part of the first problem's text
    std::vector<double> parameters{}; // where the data gives them
    // The prior column's values in row order, empty where the data has none.
    std::vector<double> priors{};

    friend void PrintTo(const ReaderCase& row, std::ostream* out) { *out << row.meaning; }
};

class CarefulReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(CarefulReaderTest, ReadsWhatTheDataMeant)
{
    const ReaderCase& c = GetParam();
    // Called without options, unlike the tests that set expectedCount or modelLimit.
    const ModelTable table = ReadCarefully(c.data);
    // Refusal path: the table must be unusable and hold no models, and only the first problem is
    // checked.
    if (c.names.empty()) {
        ASSERT_FALSE(table.Usable());
        EXPECT_TRUE(table.models.empty());
        EXPECT_EQ(table.problems.front().line, c.problemLine);
        EXPECT_NE(table.problems.front().text.find(c.problemPart), std::string::npos)
            << table.problems.front().text;
        return;
    }
    // On success any problem fails the case, each reported with its line and text.
    for (const ReadProblem& problem : table.problems) {
        ADD_FAILURE() << "line " << problem.line << ": " << problem.text;
    }
    std::vector<std::string> names;
    std::vector<double> bics;
    for (const ModelRow& model : table.models) {
        names.push_back(model.name);
        bics.push_back(model.bic);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(bics, c.bics);
    EXPECT_EQ(table.parameters, c.parameters);
    EXPECT_EQ(table.priors, c.priors);
    // Notes are compared in full and in order, so one note more or less fails the case; the size
    // check comes first so the loop never indexes past either list, and SCOPED_TRACE shows the
    // note's own text on a mismatch.
    ASSERT_EQ(table.notes.size(), c.notes.size());
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
        SCOPED_TRACE(table.notes[i].text);
        EXPECT_EQ(table.notes[i].line, c.notes[i].line);
        EXPECT_EQ(table.notes[i].kind, c.notes[i].kind);
    }
}

using enum NoteKind;

// Rows(2, ",") gives "M1,1001\nM2,1002\n", and Names and Bics give the matching expected names and
// BICs.
std::string Rows(int count, const std::string& separator)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "M" + std::to_string(i) + separator + std::to_string(1000 + i) + "\n";
    }
    return text;
}

std::vector<std::string> Names(int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back("M" + std::to_string(i));
    }
    return names;
}

std::vector<double> Bics(int count)
{
    std::vector<double> bics;
    for (int i = 1; i <= count; ++i) {
        bics.push_back(1000 + i);
    }
    return bics;
}

// The expected names and BICs of the three-model sample that the first cases write in several
// shapes.
const std::vector<std::string> kSample = {"WGT", "WHP", "WQA"};
const std::vector<double> kSampleBics = {170.43, 162.52, 161.45};

// No name generator is given, so gtest numbers the cases in this order and PrintTo's meaning
// identifies a failing one. Worked values: with no BIC column, the BIC is computed as -2 log L + k
// ln n, 160 + 3 ln 32 for A, but a df column is not taken as k, so the same data under df is
// refused, though df does fill parameters where a BIC column exists. The 150-model case shows
// names and BICs carry on past 99.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CarefulReaderTest,
    testing::Values(
        ReaderCase{"tabs as the window reads them",
                   "WGT\t170.43\nWHP\t162.52\nWQA\t161.45\n",
                   kSample,
                   kSampleBics,
                   {{1, Columns}}},
        ReaderCase{"commas, CR LF and a byte-order mark",
                   "\xEF\xBB\xBFWGT,170.43\r\nWHP,162.52\r\nWQA,161.45\r\n",
                   kSample,
                   kSampleBics,
                   {{1, Columns}}},
        ReaderCase{"CR line ends and blank lines at the end",
                   "WGT,170.43\rWHP,162.52\rWQA,161.45\r\r \r",
                   kSample,
                   kSampleBics,
                   {{1, Columns}}},
        ReaderCase{"a blank after the comma",
                   "WGT, 170.43\nWHP, 162.52\n",
                   {"WGT", "WHP"},
                   {170.43, 162.52},
                   {{1, Columns}}},
        ReaderCase{"a header naming the columns, the BIC wherever it stands",
                   "model,df,logLik,AIC,BIC\nWGT,3,-80.0,166.0,170.43\nWHP,4,-75,158,162.52\n",
                   {"WGT", "WHP"},
                   {170.43, 162.52},
                   {{1, Header}, {1, Columns}},
                   0,
                   "",
                   {3, 4}},
        ReaderCase{"a header in capitals and quotes, as R's write.csv writes it",
                   "\"Model\",\"bic\"\n\"m1\",10\n\"m 2\",12\n",
                   {"m1", "m 2"},
                   {10, 12},
                   {{1, Header}, {1, Columns}}},
        ReaderCase{"a column of numbers never names the models, not even class counts",
                   "Classes,BIC\n1,2345.6\n2,2301.2\n",
                   {"Model 1", "Model 2"},
                   {2345.6, 2301.2},
                   {{1, Header}, {1, Columns}, {1, GeneratedNames}}},
        ReaderCase{"R's write.csv2: semicolons, decimal commas and row names",
                   "\"\";\"model\";\"BIC\"\n\"1\";\"WGT\";170,43\n\"2\";\"WHP\";162,52\n",
                   {"WGT", "WHP"},
                   {170.43, 162.52},
                   {{1, FieldSeparator}, {1, Header}, {1, Columns}, {2, DecimalComma}}},
        ReaderCase{"a semicolon file with decimal commas and no header",
                   "WGT;170,43\nWHP;162,52\n",
                   {"WGT", "WHP"},
                   {170.43, 162.52},
                   {{1, FieldSeparator}, {1, Columns}, {1, DecimalComma}}},
        ReaderCase{"tabs with decimal commas",
                   "WGT\t243,49\nWHP\t162,52\n",
                   {"WGT", "WHP"},
                   {243.49, 162.52},
                   {{1, Columns}, {1, DecimalComma}}},
        ReaderCase{"R's console: blanks, and no header over the row names",
                   "   df      BIC\nm1  3 170.4316\nm2  4 162.5200\n",
                   {"m1", "m2"},
                   {170.4316, 162.52},
                   {{1, Source}, {1, Header}, {1, Columns}},
                   0,
                   "",
                   {3, 4}},
        ReaderCase{"R's console in a locale with decimal commas",
                   "m1 170,4316\nm2 162,52\n",
                   {"m1", "m2"},
                   {170.4316, 162.52},
                   {{1, FieldSeparator}, {1, Columns}, {1, DecimalComma}}},
        ReaderCase{"a header that names no column BIC is refused, not guessed",
                   "Model,Value\nm1,10\nm2,12\n",
                   {},
                   {},
                   {},
                   1,
                   "no column named BIC"},
        ReaderCase{"fields past the BIC are ignored, with a note",
                   "m1,10,x\nm2,12,y\n",
                   {"m1", "m2"},
                   {10, 12},
                   {{1, Columns}, {1, ExtraFields}}},
        ReaderCase{"a column of numbers names the models",
                   "170.43\n162.52\n",
                   {"Model 1", "Model 2"},
                   {170.43, 162.52},
                   {{1, GeneratedNames}}},
        ReaderCase{"a BIC column with a header and no names",
                   "BIC\n170.43\n162.52\n",
                   {"Model 1", "Model 2"},
                   {170.43, 162.52},
                   {{1, Source}, {1, Header}, {1, Columns}, {1, GeneratedNames}}},
        ReaderCase{"names are kept whole",
                   "model_full_a,10\nmodel_full_b,12\n",
                   {"model_full_a", "model_full_b"},
                   {10, 12},
                   {{1, Columns}}},
        ReaderCase{"quotes, doubled quotes and separators inside them",
                   "\"a \"\"b\"\", c\",12.5\n\"x\ty\",3\n",
                   {"a \"b\", c", "x\ty"},
                   {12.5, 3},
                   {{1, Columns}}},
        ReaderCase{"exponents, signs and negative BICs",
                   "a,-1.5e3\nb,+2E2\nc,.5\n",
                   {"a", "b", "c"},
                   {-1500, 200, 0.5},
                   {{1, Columns}}},
        ReaderCase{"a prior column",
                   "model,BIC,prior\na,10,2\nb,12,1\n",
                   {"a", "b"},
                   {10, 12},
                   {{1, Header}, {1, Columns}},
                   0,
                   "",
                   {},
                   {2, 1}},
        ReaderCase{"more than 99 models",
                   "model,BIC\n" + Rows(150, ","),
                   Names(150),
                   Bics(150),
                   {{1, Header}, {1, Columns}}},
        ReaderCase{"ties and repeated names are flagged",
                   "a,10\nb,10\nc,11\na,12\n",
                   {"a", "b", "c", "a"},
                   {10, 10, 11, 12},
                   {{1, Columns}, {2, TiedBic}, {4, SameName}}},
        ReaderCase{"a blank line among the models is skipped",
                   "a,10\n\nb,12\n\n",
                   {"a", "b"},
                   {10, 12},
                   {{1, Columns}, {2, BlankLine}}},
        ReaderCase{"a model without a name is given one",
                   "a,10\n,12\n",
                   {"a", "Model 2"},
                   {10, 12},
                   {{1, Columns}, {2, GeneratedNames}}},
        ReaderCase{"a BIC of 0 is doubted",
                   "a,0\nb,12\n",
                   {"a", "b"},
                   {0, 12},
                   {{1, Columns}, {1, ZeroBic}}},
        ReaderCase{"bytes that are not UTF-8",
                   "a\xE9,10\nb,12\n",
                   {"a\xEF\xBF\xBD", "b"},
                   {10, 12},
                   {{1, NotUtf8}, {1, Columns}}},
        ReaderCase{"a header without the row names' column, over rows with decimal commas",
                   "    BIC\nm1 100,5\nm2 120,3\n",
                   {"m1", "m2"},
                   {100.5, 120.3},
                   {{1, Source}, {1, Header}, {1, Columns}, {2, DecimalComma}}},
        ReaderCase{"a quoted decimal comma in a comma-separated file",
                   "model,BIC\nA,\"170,43\"\nB,\"171,5\"\n",
                   {"A", "B"},
                   {170.43, 171.5},
                   {{1, Header}, {1, Columns}, {2, DecimalComma}}},
        ReaderCase{"names with a blank and whole-number BICs under a header",
                   "Model,BIC\nModel 1,1523\nModel 2,1530\nModel 3,1519\n",
                   {"Model 1", "Model 2", "Model 3"},
                   {1523, 1530, 1519},
                   {{1, Header}, {1, Columns}}},
        ReaderCase{"R's print of a data frame with row numbers and decimal commas",
                   "  model    BIC\n1    m1 100,5\n2    m2 120,3\n",
                   {"m1", "m2"},
                   {100.5, 120.3},
                   {{1, Source}, {1, Header}, {1, Columns}, {2, DecimalComma}}},
        ReaderCase{"a point in one row and a comma in a later one",
                   "m1\t100.5\nm2\t101,5\n",
                   {},
                   {},
                   {},
                   2,
                   "has a decimal comma, but line 1 has a decimal point (\"100.5\")"},
        ReaderCase{"no BIC column, but log L, k and n to compute it from",
                   "model,npar,logLik,nobs\nA,3,-80,32\nB,4,-74,32\n",
                   {"A", "B"},
                   {160 + 3 * std::log(32.0), 148 + 4 * std::log(32.0)},
                   {{1, Header}, {1, FitCheck}, {1, Columns}},
                   0,
                   "",
                   {3, 4}},
        ReaderCase{"a df is no count of parameters to compute a BIC from",
                   "model,df,logLik,nobs\nA,3,-80,32\nB,4,-74,32\n",
                   {},
                   {},
                   {},
                   1,
                   "no column named BIC"},
        ReaderCase{"a name that is a number among names, under a header that says names",
                   "name,BIC,evidence\nfoo,10,x\n1,12,y\n",
                   {"foo", "1"},
                   {10, 12},
                   {{1, Header}, {1, Columns}}},
        ReaderCase{"names that are all numbers under a header that says names",
                   "rank,name,bic,evidence\n1,1,10,reference\n2,2,12,weak\n",
                   {"1", "2"},
                   {10, 12},
                   {{1, Header}, {1, Columns}}},
        ReaderCase{"Selvane's own records of mclust's models, whose BICs it has turned",
                   "rank,name,bic,delta_bic,log10_bayes_factor\n1,\"VVV,2\",2322.19,0,0\n"
                   "2,\"VVV,3\",2349.7,27.51,5.97\n",
                   {"VVV,2", "VVV,3"},
                   {2322.19, 2349.7},
                   {{1, Header}, {1, Columns}, {1, Columns}}},
        ReaderCase{
            "NA as R writes it", "m,BIC\na,10\nb,NA\n", {}, {}, {}, 3, "\"NA\" is not a number"},
        ReaderCase{"a BIC of text", "a,10\nb,abc\n", {}, {}, {}, 2, "\"abc\" is not a number"},
        ReaderCase{
            "a BIC with two points", "a,10\nb,1.2.3\n", {}, {}, {}, 2, "\"1.2.3\" is not a number"},
        ReaderCase{"infinity is not a number", "a,10\nb,Inf\n", {}, {}, {}, 2, "is not a number"},
        ReaderCase{"a BIC beyond the range of a double",
                   "a,10\nb,1e999\n",
                   {},
                   {},
                   {},
                   2,
                   "is not a number"},
        ReaderCase{"one model", "a,10\n", {}, {}, {}, 1, "holds 1 model"},
        ReaderCase{"nothing", " \n\n", {}, {}, {}, 0, "no models"},
        ReaderCase{"only a header", "Model,BIC\n", {}, {}, {}, 1, "no models follow"},
        ReaderCase{"a row with too few fields", "a,10\nb\nc,11\n", {}, {}, {}, 2, "1 field"},
        ReaderCase{"a header with AIC and no BIC",
                   "model,df,AIC\na,3,10\nb,4,12\n",
                   {},
                   {},
                   {},
                   1,
                   "not their AIC"},
        ReaderCase{"points and commas mixed in a semicolon file",
                   "a;170,43\nb;162.52\n",
                   {},
                   {},
                   {},
                   2,
                   "decimal point, but line 1 has a decimal comma"},
        ReaderCase{"a thousands separator",
                   "a;1.234,5\nb;1.000,0\n",
                   {},
                   {},
                   {},
                   1,
                   "mixes points and commas"},
        ReaderCase{"a name with a line break inside quotes",
                   "\"a\",10\n\"b\nc\",12\n",
                   {},
                   {},
                   {},
                   2,
                   "quote is left open"},
        ReaderCase{"a prior of 0",
                   "m,BIC,prior\na,10,0\nb,12,1\n",
                   {},
                   {},
                   {},
                   2,
                   "not a positive number"},
        ReaderCase{"binary data",
                   std::string("\x7F"
                               "ELF\x02\x01\x01\x00\x00\x00",
                               10) +
                       "\n",
                   {},
                   {},
                   {},
                   1,
                   "binary"},
        ReaderCase{"UTF-16 with its byte-order mark",
                   std::string("\xFF\xFEW\0G\0T\0,\0001\0007\0000\0\n\0", 18),
                   {},
                   {},
                   {},
                   1,
                   "UTF-16"},
        ReaderCase{"UTF-16 without a mark",
                   std::string("W\0G\0T\0,\0001\0007\0000\0\n\0", 16),
                   {},
                   {},
                   {},
                   1,
                   "UTF-16"},
        ReaderCase{"a line longer than 64 KiB",
                   "a,10\nb," + std::string(70000, '1') + "\n",
                   {},
                   {},
                   {},
                   2,
                   "longer than 64 KiB"}));

TEST(CarefulReaderTest, SaysWhatItFoundInWords)
{
    const ModelTable table =
        ReadCarefully("model,df,logLik,AIC,BIC\nWGT,3,-80,166,170.43\nWHP,4,-75,158,170.43\n");
    ASSERT_TRUE(table.Usable());
    std::vector<std::string> texts;
    for (const ReadNote& note : table.notes) {
        texts.push_back(note.text);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "a header, skipped.",
                  "the BIC is column 5, \"BIC\"; the names, column 1, \"model\"; the number "
                  "of parameters, column 2, \"df\"; the log-likelihood, column 3, \"logLik\".",
                  "models 1 and 2 (lines 2 and 3) have the same BIC, 170.43: they are tied."}));
}

TEST(CarefulReaderTest, CountsAndListsRepeatsWithoutFloodingTheNotes)
{
    std::string data = "model,BIC\n";
    for (int i = 0; i < 60; ++i) {
        data += "m" + std::to_string(i) + "," + std::to_string(10 + i / 2) + "\n";
    }
    // expectedCount 3 against the 60 rows draws a CountDiffers note, while modelLimit 1000 leaves
    // the 60 well inside the limit.
    const ModelTable table = ReadCarefully(data, {.expectedCount = 3, .modelLimit = 1000});
    ASSERT_TRUE(table.Usable());
    std::size_t ties = 0;
    for (const ReadNote& note : table.notes) {
        ties += note.kind == TiedBic ? 1 : 0;
        EXPECT_GE(note.line, 1u);
        EXPECT_LE(note.line, 61u);
    }
    // Twenty groups one by one, then one note for the other ten.
    EXPECT_EQ(ties, 21u);
    // Index 2 is already a tie, so the tie notes come after two others.
    EXPECT_EQ(table.notes[2].kind, TiedBic);
    const auto count = std::find_if(table.notes.begin(), table.notes.end(),
                                    [](const ReadNote& note) { return note.kind == CountDiffers; });
    ASSERT_NE(count, table.notes.end());
    EXPECT_EQ(count->line, 5u);
    EXPECT_EQ(count->text, "the data holds 60 models, but 3 were asked for.");
    EXPECT_TRUE(count->doubt);
}

TEST(CarefulReaderTest, StopsAfterTenProblems)
{
    std::string data;
    // Thirty rows whose BIC is NA, one problem each; only ten are kept, and the tenth says where
    // reading stopped.
    for (int i = 0; i < 30; ++i) {
        data += "m,NA\n";
    }
    const ModelTable table = ReadCarefully(data);
    EXPECT_EQ(table.problems.size(), 10u);
    EXPECT_NE(table.problems.back().text.find("Reading stopped here"), std::string::npos);
}

TEST(CarefulReaderTest, ReadErrorIsAProblemNotTheEnd)
{
    std::istringstream in("a,1\nb,2\n");
    in.setstate(std::ios::badbit);
    StreamLineSource lines(in);
    const ModelTable table = ReadCarefully(lines);
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_EQ(table.problems.front().line, 0u);
    EXPECT_EQ(table.problems.front().text,
              "the data could not be read to the end: reading failed after line 0.");
}

// Model lines without end, as from a program that never stops writing.
class EndlessModels final : public std::streambuf {
protected:
    // Each refill hands back the same seven characters, the line without its terminating zero, so
    // the stream never reaches its end.
    int_type underflow() override
    {
        setg(m_line, m_line, m_line + sizeof m_line - 1);
        return traits_type::to_int_type(m_line[0]);
    }

private:
    // Eight bytes: the seven of one model line and the zero that ends the literal.
    char m_line[8] = "M\t12.5\n";
};

TEST(CarefulReaderTest, EndlessInputIsRefusedAtTheMostModels)
{
    EndlessModels endless;
    std::istream in(&endless);
    StreamLineSource lines(in);
    const ModelTable table =
        ReadCarefully(lines, {.expectedCount = std::nullopt, .modelLimit = 100});
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_EQ(table.problems.front().line, 101u);
    EXPECT_EQ(table.problems.front().text,
              "more than 100 models: Selvane compares at most that many at once.");
}

// Two models, then one line of 16 MiB of letters, counting what is read of it: data that
// is not a table, such as a large binary file with no line end in it.
class ModelsThenLongLine final : public std::streambuf {
public:
    // Counts every byte handed to the stream, whether or not the reader went on to use it.
    std::size_t BytesRead() const { return m_read; }

protected:
    int_type underflow() override
    {
        // The stream ends after more than 16 MiB, so the test finishes even if the line were read
        // in full.
        if (m_read > std::size_t{16} * 1024 * 1024) {
            return traits_type::eof();
        }
        // The first refill gives 14 bytes, two model lines and the head of a third, "C,"; every
        // later one gives 4096 x's, all on that third line.
        if (m_read == 0) {
            setg(m_models, m_models, m_models + sizeof m_models - 1);
        } else {
            setg(m_letters.data(), m_letters.data(), m_letters.data() + m_letters.size());
        }
        // egptr minus eback is the size of the buffer just set, so m_read grows by 14 and then by
        // 4096 per refill.
        m_read += static_cast<std::size_t>(egptr() - eback());
        return traits_type::to_int_type(*gptr());
    }

private:
    char m_models[15] = "A,1.5\nB,2.5\nC,";
    std::string m_letters = std::string(4096, 'x');
    std::size_t m_read = 0;
};

TEST(CarefulReaderTest, StopsAtALongLineWithoutReadingTheRestOfIt)
{
    ModelsThenLongLine data;
    std::istream in(&data);
    StreamLineSource lines(in);
    const ModelTable table = ReadCarefully(lines);
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_EQ(table.problems.front().line, 3u);
    EXPECT_NE(table.problems.front().text.find("longer than 64 KiB"), std::string::npos);
    EXPECT_LE(data.BytesRead(),
              StreamLineSource::kLineHeadBytes + 2 * StreamLineSource::kChunkBytes);
}

TEST(WindowReaderTest, DoubtsWhatTheWindowWouldMisread)
{
    const struct {
        const char* meaning;
        std::string data;
        int count;
        std::vector<ReadNote> notes;
    } cases[] = {
        {"clean data", "A,1\nB,2\n", 2, {}},
        {"a blank line",
         "A,1\n \nB,2\n",
         3,
         {{2, BlankLine, "a blank line among the models reads as a model with no name and BIC 0.",
           true}}},
        {"letters",
         "A,1\nB,NA\n",
         2,
         {{2, NotANumber, "the BIC field \"NA\" is not a number.", true}}},
        {"an exponent the window cuts",
         "A,1.5e3\nB,2\n",
         2,
         {{1, NotANumber, "the BIC field \"1.5e3\" is not a number.", true}}},
        {"a comma ends the BIC field as a tab does", "A,5,x\nB,2\n", 2, {}},
        {"a long field is shown by its head",
         "A,1\nB," + std::string(40, 'x') + "\n",
         2,
         {{2, NotANumber, "the BIC field \"" + std::string(24, 'x') + "...\" is not a number.",
           true}}},
        {"fewer lines than asked for",
         "A,1\nB,2\n",
         3,
         {{0, DataEndsEarly, "the data ends after 2 lines, but -n asks for 3 models.", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        std::istringstream in(c.data);
        StreamLineSource lines(in);
        const ModelTable table = ReadAsWindow(lines, c.count);
        // In every case the window yields count models, even where a line is blank or the data
        // runs out.
        EXPECT_EQ(table.models.size(), static_cast<std::size_t>(c.count));
        ASSERT_EQ(table.notes.size(), c.notes.size());
        for (std::size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(table.notes[i].line, c.notes[i].line);
            EXPECT_EQ(table.notes[i].kind, c.notes[i].kind);
            EXPECT_EQ(table.notes[i].text, c.notes[i].text);
        }
    }
}

TEST(FieldsTest, FieldsAreSplitAsRfc4180AndRsConsoleWriteThem)
{
    const struct {
        const char* meaning;
        std::string line;
        Separator separator;
        std::vector<std::string> fields;
        // wellQuoted tells whether every quote in the line was opened and closed in the expected
        // places.
        bool wellQuoted;
    } cases[] = {
        {"quoted name", "\"m1\",123.4", Separator::Comma, {"m1", "123.4"}, true},
        {"doubled quote and comma inside quotes",
         "\"a \"\"b\"\", c\",12.5",
         Separator::Comma,
         {"a \"b\", c", "12.5"},
         true},
        {"tab inside quotes", "\"x\ty\"\t3", Separator::Tab, {"x\ty", "3"}, true},
        {"empty quoted field", "\"\",7", Separator::Comma, {"", "7"}, true},
        {"blanks around fields are dropped", " m1 ; 5 ", Separator::Semicolon, {"m1", "5"}, true},
        {"a blank before the quote", " \"m 1\",5", Separator::Comma, {"m 1", "5"}, true},
        {"an unquoted field keeps its quotes",
         "say \"hi\",10",
         Separator::Comma,
         {"say \"hi\"", "10"},
         true},
        {"runs of blanks separate",
         "  m1   3\t 170.4",
         Separator::Blanks,
         {"m1", "3", "170.4"},
         true},
        {"a quoted name between blanks", "\"m 1\"  5", Separator::Blanks, {"m 1", "5"}, true},
        {"a line of blanks has no field", "   ", Separator::Blanks, {}, true},
        {"an empty last field", "m1,5,", Separator::Comma, {"m1", "5", ""}, true},
        {"a quote left open runs to the line end", "\"open,5", Separator::Comma, {"open,5"}, false},
        {"text after the closing quote is kept",
         "\"ab\"cd,5",
         Separator::Comma,
         {"abcd", "5"},
         false},
    };
    // Here wellQuoted is false only where a quote is left open or text follows a closing quote,
    // and both lines still yield fields with the quote characters dropped; under Blanks a line of
    // blanks has no field, while under Comma an empty last field is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const FieldList split = SplitFields(c.line, c.separator);
        EXPECT_EQ(split.fields, c.fields);
        EXPECT_EQ(split.wellQuoted, c.wellQuoted);
    }
}

} // namespace
} // namespace selvane

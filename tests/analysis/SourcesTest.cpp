/*
 * Tests how models are read from one or several sources. ReadSource picks a format from the
 * content of a source and hands plain tables to the careful reader, and ReadSources joins several
 * named sources in order, tagging notes and problems with their file. Texts serves sources from
 * memory through a SourceOpener and records each name it is asked to open, so a test can see which
 * sources were read and where reading stopped. The file also covers NoteSampleSizes on its own, a
 * BIC computed from log L, k and n as EvidenceTable shows it, and the NaturallyBefore ordering of
 * paths.
 */
#include "analysis/reading/Sources.h"

#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/TableReader.h"
#include "analysis/text/TextLines.h"
#include "tests/support/FailingStream.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace selvane::test {
namespace {

const std::string kFixtures = SELVANE_FIXTURE_DIR;

// A fixture that fails to open is a test failure but yields an empty text, so the rest of the case
// still runs and reports.
std::string Fixture(const std::string& path)
{
    std::ifstream in(kFixtures + "/" + path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tab-separated table with a df column: m1 has df 3, which the joined table below reports as its
// parameter count.
const std::string kTable = "model\tdf\tBIC\nm1\t3\t100.5\nm2\t4\t102.25\n";

// The name defaults to "data.txt"; the format test below shows that the name does not decide the
// format.
ModelTable Read(const std::string& text, const std::string& name = "data.txt")
{
    std::istringstream in(text);
    StreamLineSource lines(in);
    return ReadSource(lines, name, ReadOptions{});
}

// Texts in memory as the sources of ReadSources, by name; each name opened is kept in order.
struct Texts {
    std::map<std::string, std::string> texts;
    std::vector<std::string> opened{};

    // The lambda keeps `this`, so it must not outlive the Texts object; ReadAll and ReadOutputs
    // use it only inside their own call. A name is recorded before it is looked up, so a missing
    // file still counts as opened.
    SourceOpener Opener()
    {
        return [this](const std::string& name) -> OpenedLines {
            opened.push_back(name);
            const auto found = texts.find(name);
            if (found == texts.end()) {
                return FileProblem{"The file \"" + name + "\" cannot be read: it does not exist."};
            }
            return std::make_unique<StreamLineSource>(
                std::make_unique<std::istringstream>(found->second));
        };
    }

    // Named on their own, each read by what its head shows.
    ModelTable ReadAll(const std::vector<std::string>& names)
    {
        std::vector<NamedSource> sources;
        sources.reserve(names.size());
        for (const std::string& name : names) {
            // Only the name is given, so the format is left to what the source's head shows.
            sources.push_back({name});
        }
        return ReadSources(sources, Opener(), ReadOptions{});
    }

    // Found by a search for Mplus outputs, each to be one.
    ModelTable ReadOutputs(const std::vector<std::string>& names)
    {
        std::vector<NamedSource> sources;
        sources.reserve(names.size());
        for (const std::string& name : names) {
            // Each source is declared an Mplus output, so a source that is not one is refused as
            // an Mplus output.
            sources.push_back({name, SourceFormat::MplusOutput});
        }
        return ReadSources(sources, Opener(), ReadOptions{});
    }
};

std::vector<std::string> Names(const ModelTable& table)
{
    std::vector<std::string> names;
    for (const ModelRow& model : table.models) {
        names.push_back(model.name);
    }
    return names;
}

// Returns the first note of the kind, or nullptr when there is none.
const ReadNote* NoteOf(const ModelTable& table, NoteKind kind)
{
    for (const ReadNote& note : table.notes) {
        if (note.kind == kind) {
            return &note;
        }
    }
    return nullptr;
}

TEST(SourcesTest, TheFormatIsPickedByContentNotByName)
{
    const struct {
        const char* meaning;
        std::string name;
        std::string text;
        // Empty for a plain table, which names no source and so needs no Source note.
        std::string source; // as the table names it
        std::size_t models;
    } cases[] = {
        {"an Mplus output named as a table", "lca.txt", Fixture("mplus/lca-2-classes.out"),
         "an Mplus output", 1},
        {"a Stata log", "fits.log", Fixture("stata/estimates-stats.log"), "a Stata table", 3},
        {"a table named as an Mplus output", "models.out", kTable, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const ModelTable table = Read(c.text, c.name);
        EXPECT_TRUE(table.Usable()) << (table.problems.empty() ? "" : table.problems[0].text);
        EXPECT_EQ(table.source, c.source);
        EXPECT_EQ(table.models.size(), c.models);
        if (!c.source.empty()) {
            ASSERT_NE(NoteOf(table, NoteKind::Source), nullptr);
        }
    }
}

// The head taken to pick the format goes back to the reader: a table read through ReadSource is
// read as the careful reader reads it, line for line, whatever its line ends, its length or the
// state of its last line.
TEST(SourcesTest, ATableIsReadAsTheCarefulReaderReadsIt)
{
    // Three thousand rows, far more than any head taken to pick the format, so rows after the head
    // must still come through.
    std::string manyRows = "model,BIC\n";
    for (int i = 1; i <= 3000; ++i) {
        manyRows += "model_" + std::to_string(i) + "," + std::to_string(1000 + i) + ".5\n";
    }
    const struct {
        const char* meaning;
        std::string text;
    } cases[] = {
        {"rows well past the head", manyRows},
        {"CR LF and no last line end", "A,1\r\nB,2\r\nC,3"},
        {"a byte-order mark and lone CRs", "\xEF\xBB\xBF"
                                           "A;1,5\rB;2,5\r"},
        {"bytes that are not UTF-8", "A\xFF\t1\nB\t2\n"},
        {"a line longer than any kept",
         "A\t1\n" + std::string(std::size_t{70} * 1024, 'x') + "\t2\nC\t3\n"},
        {"a blank line among the rows", "A\t1\n\nB\t2\n"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        const ModelTable picked = Read(c.text);
        const ModelTable direct = ReadCarefully(std::string_view(c.text));
        // Names, BICs, line numbers, notes and problems must all match what ReadCarefully gives
        // for the same bytes.
        EXPECT_EQ(Names(picked), Names(direct));
        ASSERT_EQ(picked.models.size(), direct.models.size());
        for (std::size_t i = 0; i < picked.models.size(); ++i) {
            EXPECT_EQ(picked.models[i].bic, direct.models[i].bic);
            EXPECT_EQ(picked.models[i].line, direct.models[i].line);
        }
        ASSERT_EQ(picked.notes.size(), direct.notes.size());
        for (std::size_t i = 0; i < picked.notes.size(); ++i) {
            EXPECT_EQ(picked.notes[i].text, direct.notes[i].text);
            EXPECT_EQ(picked.notes[i].line, direct.notes[i].line);
        }
        ASSERT_EQ(picked.problems.size(), direct.problems.size());
        for (std::size_t i = 0; i < picked.problems.size(); ++i) {
            EXPECT_EQ(picked.problems[i].text, direct.problems[i].text);
        }
    }
}

TEST(SourcesTest, AReadErrorStaysAnError)
{
    FailingStream failing("A\t1\nB\t2\n");
    StreamLineSource lines(failing);
    const ModelTable table = ReadSource(lines, "-", ReadOptions{});
    // A second stream with the same text, because the first one has already been consumed; both
    // reads must fail with the same single problem.
    FailingStream again("A\t1\nB\t2\n");
    StreamLineSource direct(again);
    const ModelTable expected = ReadCarefully(direct);
    ASSERT_EQ(table.problems.size(), 1u);
    ASSERT_EQ(expected.problems.size(), 1u);
    EXPECT_EQ(table.problems.front().text, expected.problems.front().text);
    EXPECT_TRUE(table.models.empty());
}

TEST(SourcesTest, SeveralSourcesJoinInOrderEachNoteNamingItsFile)
{
    // A plain table between two Mplus outputs, so the join mixes formats and the columns each
    // source lacks must be filled in.
    Texts sources{{{"c2/lca.out", Fixture("mplus/lca-2-classes.out")},
                   {"more.txt", kTable},
                   {"c3/lca.out", Fixture("mplus/lca-3-classes.out")}}};
    const ModelTable table = sources.ReadAll({"c2/lca.out", "more.txt", "c3/lca.out"});
    ASSERT_TRUE(table.Usable()) << table.problems.front().text;
    EXPECT_EQ(Names(table), (std::vector<std::string>{"LCA of six symptoms, 2 classes", "m1", "m2",
                                                      "LCA of six symptoms, 3 classes"}));
    // The BIC of the 3-class output, compared exactly, as it is read from the file.
    EXPECT_EQ(table.models[3].bic, 6484.214);
    // Every column one value per model; NaN where a source does not give it.
    ASSERT_EQ(table.parameters.size(), 4u);
    // parameters[1] is m1's df of 3 from the table; parameters[3] is 20, read from the 3-class
    // output.
    EXPECT_EQ(table.parameters[1], 3.0);
    EXPECT_EQ(table.parameters[3], 20.0);
    ASSERT_EQ(table.sampleSizes.size(), 4u);
    // n is 812 for the 2-class output but unknown (NaN) for the table's m1, and the table's m2
    // gives no entropy.
    EXPECT_EQ(table.sampleSizes[0], 812.0);
    EXPECT_TRUE(std::isnan(table.sampleSizes[1]));
    EXPECT_TRUE(std::isnan(table.entropies[2]));
    EXPECT_TRUE(table.priors.empty());
    // Sources of different kinds leave the joined table without a single source name.
    EXPECT_EQ(table.source, "");
    for (const ReadNote& note : table.notes) {
        EXPECT_FALSE(note.file.empty()) << note.text;
    }
    const ReadNote* plain = NoteOf(table, NoteKind::Source);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->file, "c2/lca.out");
    // No sample-size note, since NaN for the table's models does not count as a different n.
    EXPECT_EQ(NoteOf(table, NoteKind::SampleSizes), nullptr);
    bool tableSaidSo = false;
    for (const ReadNote& note : table.notes) {
        // The table's own Source note is kept under more.txt and marked as routine.
        tableSaidSo = tableSaidSo ||
                      (note.kind == NoteKind::Source && note.file == "more.txt" && note.routine);
    }
    EXPECT_TRUE(tableSaidSo);
}

TEST(SourcesTest, OneSourceThatCannotBeReadStopsAllAndIsNamed)
{
    const struct {
        const char* meaning;
        std::string failing; // the name of the source that fails
        std::string text;    // its text; none where it is missing
        bool exists;
    } cases[] = {
        {"an output cut short", "c3/cut.out", Fixture("mplus/cut-short.out"), true},
        {"another program's .out", "c3/r.out", Fixture("mplus/other-program.out"), true},
        {"binary data", "c3/bin.out",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             std::string(5000, '\0'),
         true},
        {"a missing file", "c3/absent.out", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        Texts sources{{{"c2/lca.out", Fixture("mplus/lca-2-classes.out")},
                       {"c4/lca.out", Fixture("mplus/lca-4-classes.out")}}};
        if (c.exists) {
            sources.texts[c.failing] = c.text;
        }
        // The failing source sits between two good ones, so the test can check that reading stops
        // at it.
        const ModelTable table = sources.ReadOutputs({"c2/lca.out", c.failing, "c4/lca.out"});
        EXPECT_FALSE(table.Usable());
        EXPECT_TRUE(table.models.empty());
        // The sources after it are not read at all.
        EXPECT_EQ(sources.opened, (std::vector<std::string>{"c2/lca.out", c.failing}));
        ASSERT_GE(table.problems.size(), 2u);
        // The file that failed must appear in the first problem, either in its file field or in
        // its text.
        const std::string first = table.problems.front().file.empty() ? table.problems.front().text
                                                                      : table.problems.front().file;
        EXPECT_NE(first.find(c.failing), std::string::npos) << table.problems.front().text;
        // The last problem, in the failing file, explains why reading stops instead of skipping
        // that source.
        EXPECT_EQ(table.problems.back().file, c.failing);
        EXPECT_NE(table.problems.back().text.find("a missing model would change every posterior"),
                  std::string::npos);
    }
}

TEST(SourcesTest, AnotherProgramsOutNamedAloneIsRefusedNotReadAsATable)
{
    // R's transcript ends in proc.time()'s three numbers, which a table's reading would take
    // for models.
    Texts sources{{{"fits.out", Fixture("mplus/other-program.out")}}};
    // Named alone with no declared format, the R transcript is still refused as "not an Mplus
    // output".
    const ModelTable table = sources.ReadAll({"fits.out"});
    ASSERT_FALSE(table.Usable());
    EXPECT_TRUE(table.models.empty());
    EXPECT_NE(table.problems.front().text.find("not an Mplus output"), std::string::npos)
        << table.problems.front().text;
}

TEST(SourcesTest, OneModelAloneIsNoComparison)
{
    // Each fixture gives a single model, so reading it alone gives one problem in that file asking
    // for at least 2 models, and no models.
    for (const char* fixture : {"mplus/lca-2-classes.out", "stata/estat-ic.log"}) {
        SCOPED_TRACE(fixture);
        Texts sources{{{"one", Fixture(fixture)}}};
        const ModelTable table = sources.ReadAll({"one"});
        ASSERT_EQ(table.problems.size(), 1u);
        EXPECT_EQ(table.problems.front().file, "one");
        EXPECT_NE(table.problems.front().text.find("at least 2"), std::string::npos);
        EXPECT_TRUE(table.models.empty());
    }
}

TEST(SourcesTest, RepeatedTitlesGiveWayToTheFilesNames)
{
    // Two sources share the 3-class title, so that title cannot serve as a model name.
    const std::string three = Fixture("mplus/lca-3-classes.out");
    const struct {
        const char* meaning;
        std::vector<std::string> files;
        std::vector<std::string> names;
    } cases[] = {
        {"different file names",
         {"runs/a.out", "runs/b.out", "c2.out"},
         {"a", "b", "LCA of six symptoms, 2 classes"}},
        {"the same file name in two folders",
         {"x/lca.out", "y/lca.out", "c2.out"},
         {"x/lca.out", "y/lca.out", "LCA of six symptoms, 2 classes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        Texts sources{{{c.files[0], three},
                       {c.files[1], three},
                       {c.files[2], Fixture("mplus/lca-2-classes.out")}}};
        const ModelTable table = sources.ReadAll(c.files);
        ASSERT_TRUE(table.Usable());
        EXPECT_EQ(Names(table), c.names);
        std::size_t said = 0;
        for (const ReadNote& note : table.notes) {
            if (note.kind == NoteKind::SameName) {
                EXPECT_NE(note.text.find("LCA of six symptoms, 3 classes"), std::string::npos);
                ++said;
            }
        }
        // One SameName note for each model whose title was repeated, each quoting that title.
        EXPECT_EQ(said, 2u);
    }
}

TEST(SourcesTest, PriorsAreGivenForEveryModelOrForNone)
{
    Texts sources{{{"priors.csv", "model,BIC,prior\na,100,0.25\nb,101,0.25\n"},
                   {"plain.csv", "model,BIC\nc,102\nd,103\n"},
                   {"more.csv", "model,BIC,prior\ne,104,0.25\nf,105,0.25\n"}}};
    const ModelTable all = sources.ReadAll({"priors.csv", "more.csv"});
    ASSERT_TRUE(all.Usable());
    // Both sources give priors, so every model has its prior, one value per model in reading
    // order.
    EXPECT_EQ(all.priors, (std::vector<double>{0.25, 0.25, 0.25, 0.25}));

    const ModelTable gap = sources.ReadAll({"priors.csv", "plain.csv", "more.csv"});
    // plain.csv gives no priors while priors.csv does, so the problem is placed in plain.csv,
    // names priors.csv, and leaves no models.
    ASSERT_EQ(gap.problems.size(), 1u);
    EXPECT_EQ(gap.problems.front().file, "plain.csv");
    EXPECT_NE(gap.problems.front().text.find("priors.csv"), std::string::npos);
    EXPECT_TRUE(gap.models.empty());
}

TEST(SourcesTest, DifferentSampleSizesAreNotedNotRefused)
{
    const double unknown = std::nan("");
    const struct {
        const char* meaning;
        std::vector<double> n;
        std::string said; // a part of the note; empty where there is none
    } cases[] = {
        {"one n", {100, 100, 100}, ""},
        {"n unknown for some", {100, unknown, 100}, ""},
        {"no n at all", {}, ""},
        {"two values", {100, 100, 98}, "n = 100 for \"m1\" and \"m2\"; n = 98 for \"m3\""},
        {"many models of one n",
         {5, 5, 5, 5, 5, 7},
         "n = 5 for \"m1\", \"m2\", \"m3\" and 2 more; n = 7 for \"m6\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        ModelTable table;
        // At least two models, even where no n is given.
        for (std::size_t i = 0; i < std::max<std::size_t>(c.n.size(), 2); ++i) {
            table.models.push_back({"m" + std::to_string(i + 1), 100.0 + i, i + 1});
        }
        table.sampleSizes = c.n;
        NoteSampleSizes(table);
        // A second call must not add a second note.
        NoteSampleSizes(table); // again: still one note
        const ReadNote* note = NoteOf(table, NoteKind::SampleSizes);
        // Unknown values (NaN) and an empty list never cause a note; only two different known
        // values of n do.
        EXPECT_EQ(table.notes.size(), c.said.empty() ? 0u : 1u);
        if (!c.said.empty()) {
            ASSERT_NE(note, nullptr);
            EXPECT_NE(note->text.find(c.said), std::string::npos) << note->text;
            EXPECT_TRUE(table.Usable());
        }
    }

    // Across sources, the note stands in the file of the first model with another n.
    Texts sources{{{"c2.out", Fixture("mplus/lca-2-classes.out")},
                   {"fits.log", Fixture("stata/estimates-stats.log")}}};
    // The Mplus output gives n = 812 and the Stata log gives another n, so the note lies in
    // fits.log at the line of models[1], the first model read from that log.
    const ModelTable table = sources.ReadAll({"c2.out", "fits.log"});
    ASSERT_TRUE(table.Usable());
    const ReadNote* note = NoteOf(table, NoteKind::SampleSizes);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->file, "fits.log");
    EXPECT_EQ(note->line, table.models[1].line);
}

// A BIC that the data does not give is computed from log L, k and n and shown rounded, as the
// other criteria computed here are; a BIC read stays as written, beside it in one table too.
TEST(SourcesTest, AComputedBicIsShownRoundedAndAGivenOneAsWritten)
{
    // fits.csv has no BIC column, only logLik, npar and nobs, so its two BICs are computed; the
    // BICs from kTable are read.
    Texts sources{{{"fits.csv", "model,logLik,npar,nobs\nm1,-750.2,3,200\nm2,-745.1,4,200\n"},
                   {"more.txt", kTable}}};
    const ModelTable table = sources.ReadAll({"fits.csv", "more.txt"});
    ASSERT_TRUE(table.Usable()) << table.problems.front().text;
    EXPECT_EQ(table.computedBics, (std::vector<bool>{true, true, false, false}));
    const auto evidence = EvidenceTable::Compute(table, EvidenceSettings{});
    ASSERT_TRUE(std::holds_alternative<EvidenceTable>(evidence));
    const EvidenceTable& shown = std::get<EvidenceTable>(evidence);
    std::vector<std::string> bics;
    // The expected list follows reading order, so ByPosition(i) gives the models here in the order
    // they were read.
    for (std::size_t i = 0; i < shown.Size(); ++i) {
        bics.push_back(Readable(shown, shown.ByPosition(i)).bic);
    }
    // -2 (-750.2) + 3 ln 200 = 1516.2949521 and -2 (-745.1) + 4 ln 200 = 1511.3932695.
    EXPECT_EQ(bics, (std::vector<std::string>{"1516.29", "1511.39", "100.5", "102.25"}));
}

TEST(NaturalOrderTest, DigitsCompareAsNumbersFolderByFolder)
{
    const struct {
        const char* a;
        const char* b;
    } before[] = {
        {"c2/x.out", "c10/x.out"},
        {"c2/z.out", "c2a/a.out"}, // the folder decides before the file
        {"c2/x.out", "c2/x2.out"},
        {"run9.out", "run10.out"},
        {"run009.out", "run10.out"},
        {"run01.out", "run1.out"}, // equal numbers keep one order
        {"B.out", "a.out"},        // bytes, not the locale
        {"c2/deeper/x.out", "c3/x.out"},
        {"a/b/c.out", "a/b.out"},     // step by step: "b" is a shorter name than "b.out"
        {"a/b.out", "a/b.out/c.out"}, // the shorter path first
    };
    // Each pair is checked both ways, so NaturallyBefore must put a strictly before b and never b
    // before a.
    for (const auto& c : before) {
        SCOPED_TRACE(std::string(c.a) + " before " + c.b);
        EXPECT_TRUE(NaturallyBefore(c.a, c.b));
        EXPECT_FALSE(NaturallyBefore(c.b, c.a));
    }
}

} // namespace
} // namespace selvane::test

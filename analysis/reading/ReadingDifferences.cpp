/*
 * Compares the report's reading of a file with the careful reading of the same data and names each
 * way in which they differ. CompareReadings walks the report's models and the careful models
 * together, both in line order, and hands each line they share to CompareLine. A report model on a
 * line the careful reader took as a header or a blank line is named as such, and CompareCount then
 * checks the count. A Differences collector keeps one sentence per kind, merges all cut names into
 * a single sentence, and returns the list sorted by line. Sorted moves its list out, so it is
 * called once, last.
 */
#include "analysis/reading/ReadingDifferences.h"

#include "analysis/run/ModelFile.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace selvane {

namespace {

// One flag per kind in Differences::m_named, so BlankLineAsModel must stay the last enumerator of
// DifferenceKind.
constexpr std::size_t kKinds = static_cast<std::size_t>(DifferenceKind::BlankLineAsModel) + 1;
std::string Bic(double value)
{
    return ShortestDecimal(value + 0.0); // a BIC of -0 is 0 to a reader
}

// For a named model this gives the name, then "with a BIC of" and the value; for an unnamed one,
// "a model with no name and a BIC of" and the value.
std::string AsReported(const ModelRow& model)
{
    return (model.name.empty() ? std::string("a model with no name and")
                               : "a model named " + QuotedHead(model.name) + " with") +
           " a BIC of " + Bic(model.bic);
}

bool Noted(const ModelTable& table, NoteKind kind, std::size_t line)
{
    return std::any_of(table.notes.begin(), table.notes.end(), [&](const ReadNote& note) {
        return note.kind == kind && note.line == line;
    });
}

std::string Models(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " model" : " models");
}

class Differences {
public:
    // Only the first Add of each kind is kept; later texts of the same kind are dropped, so
    // callers add in line order to name the first line.
    void Add(std::size_t line, DifferenceKind kind, std::string text)
    {
        bool& named = m_named[static_cast<std::size_t>(kind)];
        if (!named) {
            named = true;
            m_found.push_back({line, kind, std::move(text)});
        }
    }

    // A name the report shows cut: the first is named, the rest counted, and the first
    // two whole names that became the same are named too.
    void Cut(std::size_t line, const std::string& whole, std::string_view shown)
    {
        // The post-increment counts every cut but records the line and text of the first one only.
        if (m_cuts++ == 0) {
            m_firstCutLine = line;
            m_firstCut = QuotedHead(whole) + " is " + QuotedHead(shown);
        }
        // Keeps the first whole name seen for each shown form; a different whole name with the
        // same shown form means the report cannot tell the two apart, and only the first such pair
        // is recorded.
        const auto [earlier, added] = m_wholeByShown.try_emplace(std::string(shown), whole);
        if (!added && earlier->second != whole && !m_sameCut) {
            m_sameCut = QuotedHead(earlier->second) + " and " + QuotedHead(whole) +
                        " both became " + QuotedHead(shown);
        }
    }

    std::vector<ReadingDifference> Sorted()
    {
        // With three cuts the sentence ends "… there, and 2 more names are cut", and the clash of
        // two names, if any, follows after a semicolon.
        if (m_cuts > 0) {
            std::string text = "the report shows at most " + std::to_string(kRecordNameLength) +
                               " characters of a name: " + m_firstCut + " there";
            if (m_cuts > 1) {
                text += ", and " + std::to_string(m_cuts - 1) + " more " +
                        (m_cuts == 2 ? "name is" : "names are") + " cut";
            }
            if (m_sameCut) {
                text += "; " + *m_sameCut;
            }
            Add(m_firstCutLine, DifferenceKind::NameCut, text + ".");
        }
        // The stable sort keeps the order of Add for differences on the same line.
        std::stable_sort(
            m_found.begin(), m_found.end(),
            [](const ReadingDifference& a, const ReadingDifference& b) { return a.line < b.line; });
        return std::move(m_found);
    }

private:
    std::vector<ReadingDifference> m_found;
    // Indexed by DifferenceKind; true once that kind has a sentence.
    std::array<bool, kKinds> m_named{};
    std::size_t m_cuts = 0;
    std::size_t m_firstCutLine = 0;
    std::string m_firstCut;
    std::map<std::string, std::string> m_wholeByShown;
    std::optional<std::string> m_sameCut;
};

} // namespace

namespace {

// How the careful reading took the whole data, for the comparison of each line.
struct CarefulContext {
    // True when the careful reading noted decimal commas anywhere in the data.
    bool decimalCommas = false;
    bool otherSeparator = false; // the report splits a line at a tab or a comma only
    Separator separator = Separator::Tab;
};

// Where the report's reading of one line differs from the careful reading's model there.
void CompareLine(Differences& found, const ModelRow& reported, const ModelRow& model,
                 const CarefulContext& careful)
{
    const std::size_t line = reported.line;
    // The careful name cut to the report's length in code points, so a long name the report could
    // only show cut counts as the same name.
    const std::string_view shown = FirstCodePoints(model.name, kRecordNameLength);
    const bool sameName = reported.name == shown;
    const bool sameBic = reported.bic == model.bic;
    // Under semicolons or blanks any mismatch is put down to the unsplit line, and nothing else is
    // named for it.
    if (!(sameName && sameBic) && careful.otherSeparator) {
        found.Add(line, DifferenceKind::SeparatorNotSplit,
                  std::string("fields are separated by ") +
                      (careful.separator == Separator::Semicolon ? "semicolons" : "blanks") +
                      ", which the report does not split at: it took the line for " +
                      AsReported(reported) + ", not " + QuotedHead(model.name) + " with " +
                      Bic(model.bic) + ".");
        return;
    }
    if (!sameBic) {
        // With decimal commas in the data, a BIC mismatch is put down to the comma.
        if (careful.decimalCommas) {
            found.Add(line, DifferenceKind::DecimalComma,
                      "the BIC is written with a decimal comma, where the report's number ends: "
                      "it read " +
                          Bic(reported.bic) + " in place of " + Bic(model.bic) + ".");
        } else {
            found.Add(line, DifferenceKind::OtherBic,
                      "the report read the BIC of " + QuotedHead(model.name) + " as " +
                          Bic(reported.bic) + ", not " + Bic(model.bic) + ".");
        }
    }
    if (!sameName) {
        found.Add(line, DifferenceKind::OtherName,
                  "the report read the name as " + QuotedHead(reported.name) + ", not " +
                      QuotedHead(model.name) + ".");
    } else if (shown.size() < model.name.size()) {
        found.Cut(line, model.name, shown);
    }
}

// Where the count typed and the models of the data differ.
void CompareCount(Differences& found, const ModelTable& careful, std::size_t count)
{
    const std::vector<ModelRow>& models = careful.models;
    if (models.size() != count) {
        const auto noted =
            std::find_if(careful.notes.begin(), careful.notes.end(),
                         [](const ReadNote& note) { return note.kind == NoteKind::CountDiffers; });
        // The line of the careful reader's CountDiffers note if there is one, else that of the
        // last careful model.
        const std::size_t line = noted != careful.notes.end() ? noted->line : models.back().line;
        found.Add(line, DifferenceKind::CountDiffers,
                  "the file holds " + Models(models.size()) + ", but the count is " +
                      std::to_string(count) + ".");
    }
    const auto past = std::find_if(models.begin(), models.end(),
                                   [&](const ModelRow& model) { return model.line > count; });
    if (past != models.end()) {
        // Models are in line order, so every model after `past` is past the count too; with two
        // after it the sentence reads "and 2 models after it are".
        const auto after = static_cast<std::size_t>(models.end() - past) - 1;
        found.Add(
            past->line, DifferenceKind::ModelsLeftOut,
            "the report reads the first " + std::to_string(count) +
                " lines only: " + QuotedHead(past->name) + " on this line" +
                (after == 0 ? std::string(" is") : " and " + Models(after) + " after it are") +
                " not in it.");
    }
}

} // namespace

std::vector<ReadingDifference> CompareReadings(const ModelTable& asReported,
                                               const ModelTable& careful)
{
    Differences found;
    const std::vector<ModelRow>& models = careful.models; // in line order
    const CarefulContext context{
        std::any_of(careful.notes.begin(), careful.notes.end(),
                    [](const ReadNote& note) { return note.kind == NoteKind::DecimalComma; }),
        careful.separator == Separator::Semicolon || careful.separator == Separator::Blanks,
        careful.separator};
    // Only moves forward: each careful model is passed over at most once, since both lists are in
    // line order.
    auto next = models.begin();
    for (const ModelRow& reported : asReported.models) {
        const std::size_t line = reported.line;
        next = std::find_if(next, models.end(),
                            [&](const ModelRow& model) { return model.line >= line; });
        // Otherwise the report found a model on a line the careful reader did not; only header and
        // blank lines are named, and any other such line is passed over.
        if (next != models.end() && next->line == line) {
            CompareLine(found, reported, *next, context);
        } else if (Noted(careful, NoteKind::Header, line)) {
            found.Add(line, DifferenceKind::HeaderTakenAsModel,
                      "a header, which the report took for " + AsReported(reported) + ".");
        } else if (Noted(asReported, NoteKind::BlankLine, line)) {
            found.Add(line, DifferenceKind::BlankLineAsModel,
                      "a blank line, which the report took for " + AsReported(reported) + ".");
        }
    }
    CompareCount(found, careful, asReported.models.size());
    return found.Sorted();
}

} // namespace selvane

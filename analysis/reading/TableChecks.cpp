#include "analysis/reading/CarefulReader.h"
#include "analysis/reading/ColumnRoles.h"
#include "analysis/reading/FitCheck.h"
#include "analysis/reading/Sources.h"
#include "analysis/text/Utf8.h"

#include <cmath>
#include <functional>

namespace selvane::careful {

ModelTable CarefulReader::Finish()
{
    if (m_table.problems.size() >= kMostProblems && !m_stop) {
        m_table.problems.back().text +=
            " Reading stopped here, after " + std::to_string(kMostProblems) + " problems.";
    }
    if (!m_table.problems.empty()) {
        ClearModels();
        return std::move(m_table);
    }
    NoteBlankLines();
    const std::size_t count = m_table.models.size();
    if (count < 2) {
        Problem(count == 1 ? m_table.models.front().line : m_layout.headerLine,
                "the data holds " + Plural(count, "model", "models") +
                    "; a comparison needs at least 2.");
        ClearModels();
        return std::move(m_table);
    }
    if (!CheckConvention()) {
        ClearModels();
        return std::move(m_table);
    }
    CheckFit();
    NoteSampleSizes(m_table);
    if (m_options.expectedCount && *m_options.expectedCount != count) {
        const std::size_t expected = *m_options.expectedCount;
        const std::size_t line = expected < count && expected > 0 ? m_table.models[expected].line
                                                                  : m_table.models.back().line;
        Note(line, NoteKind::CountDiffers,
             "the data holds " + Plural(count, "model", "models") + ", but " +
                 std::to_string(expected) + (expected == 1 ? " was" : " were") + " asked for.",
             true);
    }
    NoteRepeats(
        NoteKind::TiedBic,
        [](const ModelRow& model) {
            // 0 and -0 are one BIC: adding 0 makes both +0.
            return BitsOf(model.bic + 0.0);
        },
        [](const ModelRow& a, const ModelRow& b) { return a.bic == b.bic; },
        [](const ModelRow& model) {
            return "the same BIC, " + ShortestDecimal(model.bic) + ": they are tied";
        });
    NoteRepeats(
        NoteKind::SameName,
        [](const ModelRow& model) { return std::hash<std::string>{}(model.name); },
        [](const ModelRow& a, const ModelRow& b) { return a.name == b.name; },
        [](const ModelRow& model) { return "the same name, " + QuotedHead(model.name); });
    std::stable_sort(m_table.notes.begin(), m_table.notes.end(),
                     [](const ReadNote& a, const ReadNote& b) { return a.line < b.line; });
    return std::move(m_table);
}

void CarefulReader::ClearModels()
{
    for (std::vector<double>* column :
         {&m_table.parameters, &m_table.priors, &m_table.sampleSizes, &m_table.logLikelihoods,
          &m_table.sabics, &m_table.classes, &m_table.entropies}) {
        column->clear();
    }
    m_table.models.clear();
    m_table.computedBics.clear();
}

// Never guessed: mclust's names with no convention given would give a reversed table.
bool CarefulReader::CheckConvention()
{
    if (m_options.convention == BicConvention::HigherIsBetter) {
        Note(m_table.models.front().line, NoteKind::Convention,
             "the BICs were read as higher-is-better, as mclust writes them, and negated: "
             "each is now -2 log L + k ln n, lower is better.");
        return true;
    }
    const auto mclust =
        std::count_if(m_table.models.begin(), m_table.models.end(),
                      [](const ModelRow& m) { return IsMclustModelName(m.name) && m.name != "X"; });
    if (m_options.convention == BicConvention::Unstated && mclust >= 2 && !m_ownRecords) {
        Problem(m_table.models.front().line, MclustProblem());
        return false;
    }
    return true;
}

// Each BIC against -2 log L + k ln n where the table gives all three, within what its
// printed decimals allow: a note, never a stop, as a BIC may rest on another n or k.
void CarefulReader::CheckFit()
{
    const ModelTable& t = m_table;
    if (t.logLikelihoods.empty() || t.parameters.empty() || t.sampleSizes.empty()) {
        return;
    }
    std::vector<std::size_t> disagree;
    std::optional<std::string> first;
    for (std::size_t i = 0; i < t.models.size(); ++i) {
        const double halfUnit = 0.5 * std::pow(10.0, -m_bicDecimals[i]);
        auto words = BicContradiction(t.models[i].bic, t.logLikelihoods[i], t.parameters[i],
                                      t.sampleSizes[i], halfUnit);
        if (words) {
            disagree.push_back(i);
            first = first ? first : std::move(words);
        }
    }
    if (disagree.empty()) {
        return;
    }
    std::string text = *first;
    if (disagree.size() > 1) {
        text += " So do " + Plural(disagree.size() - 1, "more model", "more models") +
                ", from line " + std::to_string(t.models[disagree[1]].line) + " on.";
    }
    Note(t.models[disagree.front()].line, NoteKind::FitCheck, std::move(text), true);
}

void CarefulReader::NoteBlankLines()
{
    // Blank lines after the last model are the end of the data, not a sign of anything.
    const std::size_t inside = m_blanks.total - m_blanks.sinceText;
    if (inside > 0) {
        Note(m_blanks.first, NoteKind::BlankLine,
             inside == 1 ? std::string("a blank line among the models, skipped.")
                         : "a blank line among the models, skipped, as are " +
                               Plural(inside - 1, "more", "more") + ".");
    }
}

// (the first of its group, a later model) for each model that `same` finds like an
// earlier one. Alike models have equal keys, so one pass through a table of keys finds
// them.
template <class Key, class Same>
std::vector<std::pair<std::uint32_t, std::uint32_t>> CarefulReader::Repeats(Key key,
                                                                            Same same) const
{
    const std::vector<ModelRow>& models = m_table.models;
    // Open addressing at most half full: each slot holds a model's position + 1, or 0.
    std::size_t slots = 16;
    int slotBits = 4;
    while (slots < 2 * models.size()) {
        slots *= 2;
        ++slotBits;
    }
    std::vector<std::uint32_t> table(slots, 0);
    std::vector<std::uint64_t> keys(models.size());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;
    for (std::uint32_t i = 0; i < models.size(); ++i) {
        keys[i] = key(models[i]);
        // Multiplicative hashing: the product's high bits are the well-mixed ones; the middle
        // bits of BICs written to a few decimals stay alike, and the probes ran long.
        std::uint64_t slot = (keys[i] * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits);
        for (;; ++slot) {
            std::uint32_t& held = table[slot & (slots - 1)];
            if (held == 0) {
                held = i + 1;
                break;
            }
            if (keys[held - 1] == keys[i] && same(models[held - 1], models[i])) {
                repeats.emplace_back(held - 1, i);
                break;
            }
        }
    }
    return repeats;
}

// One note for each group of models that `same` finds alike, at the line of its
// second model, in the order of the data.
template <class Key, class Same, class Describe>
void CarefulReader::NoteRepeats(NoteKind kind, Key key, Same same, Describe describe)
{
    const std::vector<ModelRow>& models = m_table.models;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats = Repeats(key, same);
    std::sort(repeats.begin(), repeats.end());
    std::size_t groups = 0;
    std::size_t unlisted = 0;
    std::size_t firstUnlisted = 0;
    std::vector<std::uint32_t> group;
    for (std::size_t start = 0; start < repeats.size();) {
        group.assign(1, repeats[start].first);
        std::size_t end = start;
        for (; end < repeats.size() && repeats[end].first == repeats[start].first; ++end) {
            group.push_back(repeats[end].second);
        }
        if (++groups <= kMostNotesOfAKind) {
            Note(models[group[1]].line, kind,
                 ModelList(group) + " have " + describe(models[group.front()]) + ".",
                 kind == NoteKind::SameName);
        } else if (unlisted++ == 0) {
            firstUnlisted = models[group[1]].line;
        }
        start = end;
    }
    if (unlisted > 0) {
        Note(firstUnlisted, kind,
             "and " + Plural(unlisted, "more group", "more groups") +
                 " of models alike in the same way, from this line on.");
    }
}

std::string CarefulReader::ModelList(const std::vector<std::uint32_t>& group) const
{
    const std::size_t shown = std::min(group.size(), kMostModelsNamed);
    std::string models = "models ";
    std::string lines = " (lines ";
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string separator =
            i == 0 ? "" : (i + 1 == shown && shown == group.size() ? " and " : ", ");
        models += separator + std::to_string(group[i] + 1);
        lines += separator + std::to_string(m_table.models[group[i]].line);
    }
    if (shown < group.size()) {
        const std::string more = " and " + std::to_string(group.size() - shown) + " more";
        models += more;
        lines += more;
    }
    return models + lines + ")";
}

} // namespace selvane::careful

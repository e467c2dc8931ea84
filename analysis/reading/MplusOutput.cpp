/*
 * Reads one Mplus output into a table of at most one model. MplusReader pulls lines from
 * OutputLines one at a time. Headings at the left margin set the current section, and each
 * section's lines feed values into a Fit record. Landmark lines (banner, termination, errors,
 * closing lines, fit headings) are recorded by line number, with 0 meaning not seen. At the end,
 * Refused and then Unfinished report the first problem that applies, in a fixed order. Only when
 * neither does, AddModel adds the model and its optional columns, with notes on its name and
 * source.
 */
#include "analysis/reading/MplusOutput.h"

#include "analysis/reading/FitCheck.h"
#include "analysis/reading/OutputLines.h"
#include "analysis/text/DecimalText.h"
#include "analysis/text/TextLines.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvane {

namespace {

// NaN marks a value the output did not give: AddModel leaves its column empty, and the fit checks
// return nothing for it.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
// Mplus prints its fit with three decimals.
constexpr double kHalfUnit = 0.0005;
// Lines read for the banner or the input echo before a file is taken for another program's.
constexpr std::size_t kHeadLines = 40;

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.starts_with(start);
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A label and the number that ends its line: "Bayesian (BIC)  6508.008", with the label's
// blanks made single, as the columns of the output may be wider in another version.
struct Labelled {
    std::string label;
    std::optional<double> value;
};

// "Bayesian (BIC)  6508.008" gives label "Bayesian (BIC)" and value 6508.008; a single word is
// never read as a value, and when the last word is no number the whole line becomes the label.
Labelled LabelledValue(std::string_view line)
{
    std::vector<std::string_view> words = BlankSeparated(line);
    Labelled result;
    if (words.size() >= 2) {
        result.value = DecimalValue(words.back());
    }
    if (result.value) {
        words.pop_back();
    }
    for (const std::string_view word : words) {
        result.label += result.label.empty() ? "" : " ";
        result.label += word;
    }
    return result;
}

// A heading of the output: at the left margin, in capitals, of more than one word.
bool IsHeading(std::string_view line)
{
    // Takes the untrimmed line, since a heading must start at the margin; digits are allowed, but
    // any lower-case letter, colon or equals sign rules a line out.
    if (line.empty() || line.front() == ' ' || line.front() == '\t' ||
        line.find(' ') == std::string_view::npos) {
        return false;
    }
    return std::none_of(line.begin(), line.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || c == ':' || c == '='; });
}

// The command that `text` starts, "DATA:" or "model population:", in capitals: the end of
// the title. Empty where it starts none.
std::string_view CommandAt(std::string_view text)
{
    static constexpr std::array<std::string_view, 10> kCommands = {
        "TITLE", "DATA",   "VARIABLE", "DEFINE", "ANALYSIS",
        "MODEL", "OUTPUT", "SAVEDATA", "PLOT",   "MONTECARLO"};
    // "model population:" gives "MODEL", since the first word stops at a blank; "VARI:" matches
    // VARIABLE; "DAT:" is too short and "TITLES:" is no prefix of a command, so both give nothing.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return {};
    }
    std::string first;
    for (const char c : text.substr(0, colon)) {
        if (c == ' ' || c == '\t') {
            break;
        }
        first += Upper(c);
    }
    for (const std::string_view command : kCommands) {
        // Mplus takes a command shortened to its first four letters.
        if (first.size() >= 4 && command.starts_with(first)) {
            return command;
        }
    }
    return {};
}

// The name a model takes from its file where the output has no title: "lca3" of
// "runs/lca3.out".
std::string NameFromFile(std::string_view fileName)
{
    // "runs/lca3.out" gives "lca3"; a dot at the start of the name is kept, and an empty name such
    // as that of "dir/" becomes "Model 1".
    const std::size_t slash = fileName.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return name.empty() ? std::string("Model 1") : std::string(name);
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    quoted += Trimmed(text, kOutputBlanks);
    quoted += '"';
    return quoted;
}

// Set by Heading and by ReadInput; ReadLine dispatches each line on it.
enum class Section {
    Start,
    Input,
    Summary,
    Fit,
    FitPart, // the fit of a part of the model, such as the latent class indicators: not the BIC's
    ClassCounts,
    Classification,
    Other,
};

// Where in the file each thing was found: 0 where it was not.
struct Landmarks {
    // Refused and Unfinished use these both as flags and as the line at which to report the
    // problem.
    std::size_t banner = 0;
    std::size_t terminated = 0;
    std::size_t notTerminated = 0;
    std::string notTerminatedText;
    std::size_t error = 0;
    std::string errorText;
    std::size_t ending = 0;
    std::size_t fit = 0;
    // Set by every MODEL FIT INFORMATION after the first, so it holds the last one; any value here
    // makes the output refused.
    std::size_t secondFit = 0;
    std::size_t bayes = 0;
    std::size_t summaryStatistics = 0;
    std::size_t replications = 0;
};

// The values the model is made of, as found.
struct Fit {
    double parameters = kUnknown;
    double logLik = kUnknown;
    double aic = kUnknown;
    double bic = kUnknown;
    std::size_t bicLine = 0;
    double sabic = kUnknown;
    double n = kUnknown;
    double groupTotal = 0; // the groups' own n, added up, where no total is given
    bool groups = false;   // "Number of observations" stood alone: the groups' lines follow
    double classes = kUnknown;
    double entropy = kUnknown;
};

class MplusReader {
public:
    // m_table is declared before m_lines, so it is constructed before OutputLines receives it;
    // that declaration order must be kept.
    MplusReader(StreamLineSource& source, std::string_view fileName)
        : m_file(fileName), m_lines(source, fileName, "an Mplus output", m_table)
    {
    }

    ModelTable Read()
    {
        std::string line;
        while (m_lines.Next(line)) {
            // Without a banner in the first 40 lines, reading stops; Finish then reports through
            // Refused that the file is not an Mplus output.
            if (m_seen.banner == 0 && m_lines.Number() > kHeadLines) {
                break;
            }
            ReadLine(line);
        }
        // Finish, and with it every problem and the model, is skipped when the line source reports
        // that it stopped.
        if (!m_lines.Stopped()) {
            Finish();
        }
        // The table is moved out, so a reader serves one Read only.
        return std::move(m_table);
    }

private:
    void ReadLine(std::string_view line)
    {
        const std::size_t number = m_lines.Number();
        const std::string_view text = Trimmed(line, kOutputBlanks);
        if (m_seen.banner == 0 &&
            (StartsWith(text, "Mplus VERSION") || text == "INPUT INSTRUCTIONS")) {
            m_seen.banner = number;
        }
        // Inside the echo of the input, lines serve only the title, so echoed text cannot change
        // the section or count as a landmark.
        if (m_section == Section::Input) {
            ReadInput(line, text);
            return;
        }
        // A fit line for a part of the model, whether or not it passes as a heading, takes the
        // section out of Fit, so the part's values cannot overwrite the model's.
        if (IsHeading(line)) {
            Heading(line, number);
        } else if (StartsWith(text, "MODEL FIT INFORMATION FOR")) {
            m_section = Section::FitPart;
        }
        // Runs for every line after the input echo, whatever the section.
        Landmark(text, number);
        switch (m_section) {
        case Section::Summary:
            Summary(text, number);
            break;
        case Section::Fit:
            FitValue(text, number);
            break;
        case Section::ClassCounts:
            ClassCount(text);
            break;
        case Section::Classification:
            Entropy(text);
            break;
        default:
            break;
        }
    }

    void Heading(std::string_view line, std::size_t number)
    {
        const std::string_view text = Trimmed(line, kOutputBlanks);
        if (m_section == Section::ClassCounts && StartsWith(text, "BASED ON ")) {
            return; // the heading's second line
        }
        m_section = Section::Other;
        if (text == "INPUT INSTRUCTIONS") {
            m_section = Section::Input;
        } else if (text == "SUMMARY OF ANALYSIS") {
            m_section = Section::Summary;
        } else if (text == "MODEL FIT INFORMATION") {
            // The first fit heading sets `fit`; every later one sets `secondFit`.
            m_section = Section::Fit;
            (m_seen.fit == 0 ? m_seen.fit : m_seen.secondFit) = number;
        } else if (StartsWith(text, "FINAL CLASS COUNTS AND PROPORTIONS FOR THE LATENT CLASS") &&
                   std::isnan(m_fit.classes) && m_classRows == 0) {
            // Only the first class-count table is read: once a count or a row exists, later ones
            // fall to Other.
            m_section = Section::ClassCounts;
        } else if (text == "CLASSIFICATION QUALITY") {
            m_section = Section::Classification;
        } else if (text == "THE MODEL ESTIMATION TERMINATED NORMALLY") {
            m_seen.terminated = number;
        }
    }

    // What may stand anywhere after the input: warnings, errors and the closing lines.
    void Landmark(std::string_view text, std::size_t number)
    {
        // The estimation's own warnings stand before its fit; after it, those of the runs
        // that TECH11 and TECH14 make for other numbers of classes are not the model's.
        const bool estimation = m_seen.fit == 0;
        if (estimation && Contains(text, "THE BEST LOGLIKELIHOOD VALUE WAS NOT REPLICATED")) {
            m_lines.Note(
                number, NoteKind::LocalMaximum,
                "Mplus warns that the best log-likelihood was not replicated: the solution may "
                "be a local maximum, and its BIC too large. Run it again with more random "
                "starts (STARTS).",
                true, false);
        } else if (estimation && Contains(text, "DID NOT TERMINATE NORMALLY") &&
                   m_seen.notTerminated == 0) {
            // Only the first such line is kept, and only before the fit; an error is kept wherever
            // it stands after the input.
            m_seen.notTerminated = number;
            m_seen.notTerminatedText = text;
        } else if (StartsWith(text, "*** ERROR") && m_seen.error == 0) {
            m_seen.error = number;
            m_seen.errorText = text;
        } else if (StartsWith(text, "Ending Time:")) {
            m_seen.ending = number;
        }
    }

    // The title, and where the echo of the input ends.
    void ReadInput(std::string_view line, std::string_view text)
    {
        // The echo ends here. The section is left as Other before the line is read again, so
        // ReadLine does not come back into ReadInput, and a heading or "*** ERROR" on this line is
        // handled as usual.
        if (text == "INPUT READING TERMINATED NORMALLY" || text == "SUMMARY OF ANALYSIS" ||
            StartsWith(text, "*** ")) {
            m_section = Section::Other;
            m_inTitle = false;
            ReadLine(line);
            return;
        }
        // Mplus's comments start with "!".
        std::string_view words = text.substr(0, text.find('!'));
        const std::string_view command = CommandAt(words);
        if (!command.empty()) {
            // Only the first TITLE command opens the title; any other command closes it.
            m_inTitle = command == "TITLE" && m_titleLine == 0;
            if (!m_inTitle) {
                return;
            }
            m_titleLine = m_lines.Number();
            // The title may start on the command's own line: "TITLE: LCA 3 classes" gives "LCA 3
            // classes".
            words = words.substr(words.find(':') + 1);
        } else if (words.empty()) {
            // A line that is empty, or only a comment, ends the title; other lines add their words
            // joined by single spaces.
            m_inTitle = false;
        }
        if (m_inTitle) {
            for (const std::string_view word : BlankSeparated(words)) {
                m_title += m_title.empty() ? "" : " ";
                m_title += word;
            }
        }
    }

    void Summary(std::string_view text, std::size_t number)
    {
        const Labelled entry = LabelledValue(text);
        // The first count given wins. Without a value, the group lines follow: "Group A 200" and
        // "Group B 300" add up to 500, unless a "Total sample size" line sets n.
        if (entry.label == "Number of observations") {
            if (entry.value && std::isnan(m_fit.n)) {
                m_fit.n = *entry.value;
            }
            m_fit.groups = !entry.value;
        } else if (m_fit.groups && entry.value && StartsWith(entry.label, "Group ")) {
            m_fit.groupTotal += *entry.value;
        } else if (m_fit.groups && entry.value && entry.label == "Total sample size") {
            m_fit.n = *entry.value;
            m_fit.groups = false;
        } else if (StartsWith(entry.label, "Estimator ") && EndsWithWord(text, "BAYES")) {
            m_seen.bayes = number;
        } else if (entry.label == "Number of replications" && m_seen.replications == 0) {
            m_seen.replications = number;
        } else if (m_fit.groups && !text.empty()) {
            m_fit.groups = false;
            if (std::isnan(m_fit.n) && m_fit.groupTotal > 0) {
                m_fit.n = m_fit.groupTotal;
                m_lines.Note(
                    number, NoteKind::SampleSizes,
                    "n is the sum of the groups' numbers of observations: the output gives no "
                    "total.",
                    false, false);
            }
        }
    }

    static bool EndsWithWord(std::string_view text, std::string_view word)
    {
        const std::vector<std::string_view> words = BlankSeparated(text);
        return !words.empty() && words.back() == word;
    }

    void FitValue(std::string_view text, std::size_t number)
    {
        const Labelled entry = LabelledValue(text);
        if (!entry.value) {
            return;
        }
        // Labels are compared whole with their blanks made single; within the fit section, a later
        // line with the same label overwrites the earlier value.
        if (entry.label == "Number of Free Parameters") {
            m_fit.parameters = *entry.value;
        } else if (entry.label == "H0 Value") {
            // The scaling correction factor of MLR that follows serves tests of nested models:
            // the BIC rests on the log-likelihood itself, so it is not kept.
            m_fit.logLik = *entry.value;
        } else if (entry.label == "Akaike (AIC)") {
            m_fit.aic = *entry.value;
        } else if (entry.label == "Bayesian (BIC)") {
            m_fit.bic = *entry.value;
            m_fit.bicLine = number;
        } else if (entry.label == "Sample-Size Adjusted BIC") {
            m_fit.sabic = *entry.value;
        } else if (entry.label == "Deviance (DIC)" && m_seen.bayes == 0) {
            m_seen.bayes = number;
        } else if ((entry.label == "Mean" || entry.label == "Std Dev") &&
                   m_seen.summaryStatistics == 0) {
            m_seen.summaryStatistics = number;
        }
    }

    // The rows "1  450.21337  0.55445", one per class, numbered from 1.
    void ClassCount(std::string_view text)
    {
        const std::vector<std::string_view> words = BlankSeparated(text);
        // After two rows, only a line of three words starting "3" continues the table. Lines
        // before the first row are skipped, and the first non-row after a row closes the table.
        const bool row = words.size() == 3 && words[0] == std::to_string(m_classRows + 1) &&
                         DecimalValue(words[1]) && DecimalValue(words[2]);
        if (row) {
            ++m_classRows;
        } else if (m_classRows > 0) {
            m_fit.classes = static_cast<double>(m_classRows);
            m_section = Section::Other;
        }
    }

    void Entropy(std::string_view text)
    {
        const Labelled entry = LabelledValue(text);
        // Only the line labelled exactly "Entropy" with a number is taken.
        if (entry.label == "Entropy" && entry.value) {
            m_fit.entropy = *entry.value;
        }
    }

    bool Refused();
    bool Unfinished();
    void Finish();
    void AddModel();

    std::string m_file;
    ModelTable m_table;
    OutputLines m_lines;
    Section m_section = Section::Start;
    Landmarks m_seen;
    Fit m_fit;
    std::string m_title;
    // The TITLE command's line, where the note on the name is placed.
    std::size_t m_titleLine = 0;
    bool m_inTitle = false;
    // Counts the class rows read so far; it also tells the row number expected next.
    std::size_t m_classRows = 0;
};

// A problem where the output holds no model to take: the first that applies, as each
// explains the ones after it.
bool MplusReader::Refused()
{
    const std::size_t last = m_lines.Number();
    if (m_seen.banner == 0) {
        m_lines.Problem(last == 0 ? 0 : 1,
                        "the file is not an Mplus output: it has neither Mplus's banner (\"Mplus "
                        "VERSION\") nor the echo of its input (\"INPUT INSTRUCTIONS\").");
    } else if (m_seen.bayes != 0) {
        m_lines.Problem(
            m_seen.bayes,
            "the model was estimated by Bayes (a DIC and no log-likelihood), whose BIC is "
            "not that of a maximum-likelihood fit: estimate it by maximum likelihood "
            "(ESTIMATOR = ML or MLR) to compare it by its BIC.");
    } else if (m_seen.replications != 0 || m_seen.summaryStatistics != 0) {
        m_lines.Problem(
            m_seen.summaryStatistics != 0 ? m_seen.summaryStatistics : m_seen.replications,
            "the output summarises many data sets (a Monte Carlo study or multiple "
            "imputation): its fit is a mean and a standard deviation over them, not one "
            "model's BIC.");
    } else {
        return Unfinished();
    }
    return true;
}

bool MplusReader::Unfinished()
{
    const std::size_t last = m_lines.Number();
    // Checked first, since a file cut short explains every missing line checked after it; problems
    // without a line of their own go at the last line read.
    if (m_seen.ending == 0) {
        m_lines.Problem(last,
                        "the output ends here, before the lines Mplus writes last (\"Ending "
                        "Time\"): the file was cut short, perhaps copied while Mplus was still "
                        "running. Read the whole output.");
    } else if (m_seen.notTerminated != 0) {
        m_lines.Problem(m_seen.notTerminated, "the run did not terminate normally: Mplus says " +
                                                  Quoted(m_seen.notTerminatedText));
    } else if (m_seen.error != 0) {
        m_lines.Problem(m_seen.error,
                        "the run stopped on an error: Mplus says " + Quoted(m_seen.errorText));
    } else if (m_seen.terminated == 0) {
        m_lines.Problem(last, "the run did not terminate normally: the output lacks \"THE MODEL "
                              "ESTIMATION TERMINATED NORMALLY\".");
    } else if (m_seen.fit == 0) {
        m_lines.Problem(last, "the output has no MODEL FIT INFORMATION, so no BIC.");
    } else if (m_seen.secondFit != 0) {
        // Two fit sections are refused rather than choosing one.
        m_lines.Problem(m_seen.secondFit,
                        "the output has a second MODEL FIT INFORMATION, after the one at line " +
                            std::to_string(m_seen.fit) +
                            ": which one is the model's is not clear.");
    } else if (m_fit.bicLine == 0) {
        m_lines.Problem(m_seen.fit, "the MODEL FIT INFORMATION gives no \"Bayesian (BIC)\".");
    } else {
        return false;
    }
    return true;
}

void MplusReader::Finish()
{
    // A heading right after the class rows sets the section to Other before ClassCount sees a
    // non-row, so the count is taken here.
    if (m_classRows > 0 && std::isnan(m_fit.classes)) {
        m_fit.classes = static_cast<double>(m_classRows);
    }
    if (Refused()) {
        return;
    }
    // Placed at the banner's line and marked routine, as every output taken leads to it.
    m_lines.Note(
        m_seen.banner, NoteKind::Source,
        "the file is an Mplus output: the model's fit is its MODEL FIT INFORMATION, line " +
            std::to_string(m_seen.fit) + ".",
        false, true);
    AddModel();
    // The AIC is checked against −2 log L + 2 k, with no n needed; nothing is noted when any part
    // is NaN, and the note goes at the BIC's line.
    if (const auto aic = AicContradiction(m_fit.aic, m_fit.logLik, m_fit.parameters, kHalfUnit)) {
        m_lines.Note(m_fit.bicLine, NoteKind::FitCheck, *aic, true, false);
    }
}

void MplusReader::AddModel()
{
    std::string name = m_title;
    if (name.empty()) {
        name = NameFromFile(m_file);
        m_lines.Note(m_fit.bicLine, NoteKind::GeneratedNames,
                     "the output has no TITLE, so the model is named after its file: \"" + name +
                         "\".",
                     false, false);
    } else {
        m_lines.Note(m_titleLine, NoteKind::Columns, "the model's name is its TITLE.", false, true);
    }
    // One model per output, placed at the line of its BIC.
    m_table.models.push_back({std::move(name), m_fit.bic, m_fit.bicLine});
    m_table.source = "an Mplus output";
    // A column holds a value only where the output gives it.
    const std::array<std::pair<std::vector<double>*, double>, 6> columns = {{
        {&m_table.parameters, m_fit.parameters},
        {&m_table.sampleSizes, m_fit.n},
        {&m_table.logLikelihoods, m_fit.logLik},
        {&m_table.sabics, m_fit.sabic},
        {&m_table.classes, m_fit.classes},
        {&m_table.entropies, m_fit.entropy},
    }};
    for (const auto& [column, value] : columns) {
        // Each column thus holds either nothing or the one value of the one model.
        if (!std::isnan(value)) {
            column->push_back(value);
        }
    }
}

} // namespace

// Looks for the same two markers ReadLine treats as the banner, within the first 40 lines or fewer
// where `head` is shorter.
bool LooksLikeMplusOutput(std::string_view head)
{
    const std::vector<std::string_view> lines = HeadLines(head);
    return std::any_of(lines.begin(),
                       lines.begin() +
                           static_cast<std::ptrdiff_t>(std::min(lines.size(), kHeadLines)),
                       [](std::string_view line) {
                           const std::string_view text = Trimmed(line, kOutputBlanks);
                           return text.starts_with("Mplus VERSION") || text == "INPUT INSTRUCTIONS";
                       });
}

ModelTable ReadMplusOutput(StreamLineSource& lines, std::string_view fileName)
{
    // A reader is made for each call, so no state carries from one output to the next.
    return MplusReader(lines, fileName).Read();
}

} // namespace selvane

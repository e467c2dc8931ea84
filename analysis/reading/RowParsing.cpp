/*
 * Turns one line of delimited or printed data into a model for the careful reader. ReadRow splits
 * the line at the layout's separator and refuses bad quoting; AddModel checks the row with
 * RowFits, reads or computes the BIC, adds the optional columns through AddColumns, and appends
 * the ModelRow. Number reads every numeric field and keeps one decimal mark for the whole data:
 * the first field with a point or comma fixes it, and a later field with the other mark is a
 * problem. A problem drops the row it is found in; at the model limit RowFits sets m_stop as well.
 */
#include "analysis/reading/CarefulReader.h"
#include "analysis/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace selvane::careful {

// The value of a number field, minding the data's one decimal mark; a problem at
// `line` where it is none.
std::optional<double> CarefulReader::Number(std::string_view field, std::size_t line,
                                            std::string_view what)
{
    // A point and a comma together, with a number before the comma, as in "1,234.5", is taken for
    // a thousands separator and refused.
    const bool comma = field.find(',') != std::string_view::npos;
    const bool point = field.find('.') != std::string_view::npos;
    if (comma && point && NumberLike(field.substr(0, field.find(',')))) {
        Problem(line, "the " + std::string(what) + " " + QuotedHead(field) +
                          " mixes points and commas: write numbers without thousands "
                          "separators.");
        return std::nullopt;
    }
    if (comma || point) {
        const DecimalMark mark = comma ? DecimalMark::Comma : DecimalMark::Point;
        // The first number-like field with a mark fixes the data's mark; its line and text are
        // kept to name them in a later clash.
        if (m_mark == DecimalMark::Unknown && NumberLike(field)) {
            m_mark = mark;
            m_markLine = line;
            m_markExample = field;
            if (mark == DecimalMark::Comma) {
                // Between blanks or commas a decimal comma is a guess; after a tab or
                // a semicolon it can be nothing else.
                const bool guess = m_layout.aligned || m_layout.separator == Separator::Blanks ||
                                   m_layout.separator == Separator::Comma;
                Note(line, NoteKind::DecimalComma,
                     "decimal commas read as decimal points (" + QuotedHead(field) + ").", guess);
            }
        } else if (m_mark != mark && m_mark != DecimalMark::Unknown && NumberLike(field)) {
            Problem(line, "the " + std::string(what) + " " + QuotedHead(field) + " has a decimal " +
                              (comma ? "comma" : "point") + ", but line " +
                              std::to_string(m_markLine) + " has a decimal " +
                              (comma ? "point" : "comma") + " (" + QuotedHead(m_markExample) +
                              "): use one decimal mark throughout.");
            return std::nullopt;
        }
    }
    // Both marks at once were refused above, or are no number.
    const std::optional<double> value = DecimalValueEitherMark(field);
    // The problem is recorded and the empty value returned, so the caller drops the row.
    if (!value) {
        std::string text =
            "the " + std::string(what) + " " + QuotedHead(field) + " is not a number";
        if (SameLetters(field, "NA") || SameLetters(field, "NaN")) {
            text += " (R writes NA for a value it could not compute): remove the model or "
                    "give its value.";
        } else if (field.empty()) {
            text += ": the field is empty.";
        } else {
            text += ".";
        }
        Problem(line, std::move(text));
    }
    return value;
}

void CarefulReader::ReadRow(const Line& line)
{
    // Lines up to and including the header are already handled.
    if (line.number <= m_skipThrough) {
        return;
    }
    SplitFields(line.text, m_layout.separator, m_fields);
    if (!m_fields.wellQuoted) {
        // An odd number of quotes means one was left open; otherwise the quotes pair up and text
        // follows a closing one.
        const bool open = std::count(line.text.begin(), line.text.end(), '"') % 2 != 0;
        Problem(line.number, open ? std::string("a quote is left open at the end of the line: "
                                                "a name cannot hold a line break, and each "
                                                "quote needs its closing quote.")
                                  : "text follows a closing quote before the next " +
                                        SeparatorWord(m_layout.separator, false) +
                                        ": put the whole field inside the quotes.");
        return;
    }
    AddModel(m_fields.fields, line.number);
}

// The number in a cell that carries more after it, as performance prints a BIC with its
// weight: "170.4 (0.007)".
std::string_view CarefulReader::CellNumber(std::string_view cell)
{
    // "170.4 (0.007)" gives "170.4"; a cell with " (" but no closing parenthesis stays whole.
    const std::size_t open = cell.find(" (");
    return open != std::string_view::npos && cell.ends_with(')') ? cell.substr(0, open) : cell;
}

// A column beside the BIC that not every table has: its value, or NaN.
bool CarefulReader::Optional(const std::vector<std::string>& fields, std::size_t column,
                             std::size_t line, std::string_view what, std::vector<double>& into)
{
    // A column the plan does not have pushes nothing.
    if (column == kNoColumn) {
        return true;
    }
    // A missing, empty, "NA" or "." cell is stored as NaN and accepted.
    if (column >= fields.size() || fields[column].empty() || fields[column] == "NA" ||
        fields[column] == ".") {
        into.push_back(std::numeric_limits<double>::quiet_NaN());
        return true;
    }
    const std::optional<double> value = Number(CellNumber(fields[column]), line, what);
    // A cell that is no number pushes 0.0 and returns false; Number has already recorded the
    // problem.
    into.push_back(value.value_or(0.0));
    return value.has_value();
}

// Whether a row has the fields its columns need, and room is left for its model.
bool CarefulReader::RowFits(const std::vector<std::string>& fields, std::size_t lineNumber)
{
    const ColumnPlan& plan = m_layout.plan;
    // Aligned prints are exempt from the field count.
    if (fields.size() < plan.fieldsNeeded && !m_layout.aligned) {
        const bool nameLast =
            plan.name != kNoColumn && plan.name + 1 == plan.fieldsNeeded && plan.name > plan.bic;
        Problem(lineNumber, "the line has " + Plural(fields.size(), "field", "fields") +
                                ", but the BIC is field " + std::to_string(plan.bic + 1) +
                                (nameLast ? " and the name field " + std::to_string(plan.name + 1)
                                          : std::string()) +
                                "; fields are separated by " +
                                SeparatorWord(m_layout.separator, true) + ".");
        return false;
    }
    // Checked before the model is added, so exactly modelLimit models are kept, and the next row
    // stops the reading.
    if (m_table.models.size() == m_options.modelLimit) {
        Problem(lineNumber, "more than " + std::to_string(m_options.modelLimit) +
                                " models: Selvane compares at most that many at once.");
        m_stop = true;
        return false;
    }
    return true;
}

// The columns beside the BIC of one row, each pushed to its column of the table.
bool CarefulReader::AddColumns(const std::vector<std::string>& fields, std::size_t lineNumber)
{
    const ColumnPlan& plan = m_layout.plan;
    if (plan.prior != kNoColumn) {
        const std::string_view field =
            plan.prior < fields.size() ? std::string_view(fields[plan.prior]) : std::string_view();
        const std::optional<double> prior = Number(field, lineNumber, "prior");
        if (!prior) {
            return false;
        }
        // The negated test refuses NaN as well as zero and negative priors.
        if (!(*prior > 0.0)) {
            Problem(lineNumber, "the prior " + QuotedHead(field) +
                                    " is not a positive number: a model's prior probability "
                                    "must be above 0.");
            return false;
        }
        m_table.priors.push_back(*prior);
    }
    // The first column that fails stops the others; values pushed before it stay.
    return Optional(fields, plan.parameters, lineNumber, "number of parameters",
                    m_table.parameters) &&
           Optional(fields, plan.logLikelihood, lineNumber, "log-likelihood",
                    m_table.logLikelihoods) &&
           Optional(fields, plan.sampleSize, lineNumber, "number of observations",
                    m_table.sampleSizes) &&
           Optional(fields, plan.sabic, lineNumber, "sample-size adjusted BIC", m_table.sabics);
}

void CarefulReader::AddModel(const std::vector<std::string>& fields, std::size_t lineNumber)
{
    const ColumnPlan& plan = m_layout.plan;
    if (!RowFits(fields, lineNumber)) {
        return;
    }
    const auto cell = [&](std::size_t column) -> std::string_view {
        return column < fields.size() ? std::string_view(fields[column]) : std::string_view();
    };
    std::optional<double> bic;
    // A computed BIC waits for AddColumns, which pushes the log-likelihood, parameters and n it
    // needs.
    if (!plan.computeBic) {
        bic = Number(CellNumber(cell(plan.bic)), lineNumber, "BIC");
    }
    if ((!plan.computeBic && !bic) || !AddColumns(fields, lineNumber)) {
        return;
    }
    if (plan.computeBic) {
        const double logLik = m_table.logLikelihoods.back();
        const double k = m_table.parameters.back();
        const double n = m_table.sampleSizes.back();
        if (!std::isfinite(logLik) || !std::isfinite(k) || !(n > 0.0)) {
            Problem(lineNumber, "the BIC cannot be computed: the log-likelihood, the number of "
                                "parameters or n is missing.");
            return;
        }
        // With a log-likelihood of -80, 3 parameters and n of 100: 160 + 3 × ln 100 ≈ 173.82.
        bic = -2.0 * logLik + k * std::log(n);
    }
    ModelRow model;
    model.line = lineNumber;
    // Higher-is-better values are negated, so the stored BIC is lower-is-better.
    model.bic = m_options.convention == BicConvention::HigherIsBetter ? -*bic : *bic;
    // Only the first zero BIC in the data gets the note.
    if (model.bic == 0.0 && !m_notedZero) {
        m_notedZero = true;
        Note(lineNumber, NoteKind::ZeroBic,
             "a BIC of exactly 0, which a fitted model hardly ever has: check the data.", true);
    }
    // A computed BIC counts as 17 decimals; a read one keeps the decimals it was written with.
    m_bicDecimals.push_back(plan.computeBic ? 17 : Decimals(CellNumber(cell(plan.bic))));
    if (plan.name != kNoColumn && !cell(plan.name).empty()) {
        model.name = cell(plan.name);
    } else {
        // Named by position: the third model kept becomes "Model 3". The note is given only where
        // a name column exists but its cell is empty.
        model.name = "Model " + std::to_string(m_table.models.size() + 1);
        if (plan.name != kNoColumn) {
            Note(lineNumber, NoteKind::GeneratedNames,
                 "the model has no name: it is called " + QuotedHead(model.name) + ".");
        }
    }
    m_table.models.push_back(std::move(model));
    if (plan.computeBic) {
        m_table.computedBics.push_back(true);
    }
}

// Digits between the decimal mark and any exponent: "170.40" gives 2, "1.5e3" 1, and "170." and
// "170" both give 0.
int CarefulReader::Decimals(std::string_view number)
{
    const auto mark =
        std::find_if(number.begin(), number.end(), [](char c) { return c == '.' || c == ','; });
    if (mark == number.end()) {
        return 0;
    }
    const auto end = std::find_if(mark, number.end(), [](char c) { return c == 'e' || c == 'E'; });
    return static_cast<int>(end - mark - 1);
}

} // namespace selvane::careful

/*
 * Sorts a line printed around an R table into the kind of line it plainly is, or into nothing
 * where it may be a row. The tests run in a fixed order, and an earlier test wins: prompt,
 * comment, legend, the first line of a warning, a warning's later lines, rule, type line, heading.
 * So "---" is a legend, never a rule. NonRowWords gives each kind its phrase for the skip notes.
 */
#include "analysis/reading/NonRows.h"

#include "analysis/text/Utf8.h"

#include <cctype>

namespace selvane {

namespace {

// A rule needs at least one dash, with only colons, pipes, pluses, equals signs and blanks
// besides: "|:---|---:|" passes, while "====" alone does not.
bool IsRule(std::string_view text)
{
    return text.find('-') != std::string_view::npos &&
           text.find_first_not_of("-:|+= \t") == std::string_view::npos;
}

// "<chr> <dbl> <int>": every word in angle brackets.
bool IsTypeLine(std::string_view text)
{
    // Every run of non-blanks must open with '<' and reach a later '>'. What lies between is not
    // checked, and "<chr> x" fails at the x. A blank line holds no word and so is false.
    bool any = false;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == ' ' || text[pos] == '\t') {
            ++pos;
            continue;
        }
        if (text[pos] != '<') {
            return false;
        }
        const std::size_t close = text.find('>', pos);
        if (close == std::string_view::npos) {
            return false;
        }
        any = true;
        pos = close + 1;
    }
    return any;
}

// "m0: Reaction ~ Days + (1 | Subject)", "Model 1: y ~ x", "Data: sleepstudy", "Models:",
// "Call:": a word or two and a colon, then text or nothing; a number after the colon
// would make it a field.
bool IsHeading(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const std::string_view label = text.substr(0, colon);
    // A label holding a comma, semicolon, tab, pipe or quote is taken for data, not a heading.
    if (label.find_first_of(",;\t|\"") != std::string_view::npos) {
        return false;
    }
    const std::string_view rest = Trimmed(text.substr(colon + 1));
    if (rest.empty()) {
        return true;
    }
    // A formula makes any label a heading. Otherwise the label must be one word of at most 12
    // characters, and the rest must neither start with a digit or minus nor hold separators:
    // "Data: sleepstudy" passes, "AIC: 1234.5" does not.
    return rest.find('~') != std::string_view::npos ||
           (label.find(' ') == std::string_view::npos && label.size() <= 12 &&
            !std::isdigit(static_cast<unsigned char>(rest.front())) && rest.front() != '-' &&
            rest.find_first_of(",;\t") == std::string_view::npos);
}

} // namespace

std::optional<NonRow> NotARow(std::string_view line, bool inWarnings)
{
    const std::string_view text = Trimmed(line);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text == ">" || text.starts_with("> ")) {
        return NonRow::Prompt;
    }
    if (text.starts_with("#")) {
        return NonRow::Comment;
    }
    if (text == "---" || text.starts_with("Signif. codes")) {
        return NonRow::Legend;
    }
    if (text.starts_with("Warning message") || text.starts_with("In addition: Warning")) {
        return NonRow::Warning;
    }
    // The indentation test uses the untrimmed `line`, since trimming would have removed the two
    // leading spaces.
    if (inWarnings && (std::isdigit(static_cast<unsigned char>(text.front())) ||
                       text.starts_with("In ") || line.starts_with("  "))) {
        return NonRow::Warning;
    }
    if (IsRule(text)) {
        return NonRow::Rule;
    }
    if (IsTypeLine(text)) {
        return NonRow::TypeLine;
    }
    if (IsHeading(text)) {
        return NonRow::Heading;
    }
    return std::nullopt;
}

std::string_view NonRowWords(NonRow kind)
{
    switch (kind) {
    case NonRow::Prompt:
        return "a console prompt";
    case NonRow::Heading:
        return "a heading";
    case NonRow::Legend:
        return "the significance legend";
    case NonRow::Warning:
        return "a warning";
    case NonRow::Comment:
        return "a comment";
    case NonRow::Rule:
        return "a rule";
    case NonRow::TypeLine:
        return "the column types";
    }
    // Reached by none of the listed enumerators; any other value gets an empty phrase.
    return "";
}

} // namespace selvane

#pragma once

#include <optional>
#include <string_view>

namespace selvane {

// A line around a printed table that is never one of its rows, as R's console, knitr and
// tibble print them.
enum class NonRow {
    Prompt,   // "> anova(m0, m1)", a console's prompt with its command
    Heading,  // "Models:", "Data: sleepstudy", "m0: y ~ x", "Call:"
    Legend,   // "---", "Signif. codes: ..."
    Warning,  // "Warning message:", "1: glm.fit: ...", "In ...: ..."
    Comment,  // "# A tibble: 3 × 12", "# Comparison of Model Performance Indices"
    Rule,     // "------  -----", "|:---|---:|", a table's rule of dashes
    TypeLine, // "<chr> <dbl>", the column types a tibble prints under its header
};

// What `line` is where it is plainly no row of a table; nothing where it may be one. A
// warning's numbered lines ("1: glm.fit: ...") are told only after its first line, so
// `inWarnings` says whether a warning came just before.
std::optional<NonRow> NotARow(std::string_view line, bool inWarnings);

// The words for a line of `kind` in a note: "a console prompt".
std::string_view NonRowWords(NonRow kind);

} // namespace selvane

#pragma once

#include <string>
#include <string_view>

namespace selvane::cli {

// The name and BIC fields of a data line whose fields may be quoted as RFC 4180 and
// R's write.csv write them: a field that starts with a quote runs to the closing
// quote, "" inside it stands for one quote, and a tab or comma inside it is text.
// Fields are still separated by a tab or a comma, and an unquoted field is read as
// the window reads it, quotes inside it included.
struct QuotedLine {
    std::string name;
    std::string bic;
    // False when a quote in these fields is left open at the end of the line or
    // followed by text before the next separator; the text is kept as it stands.
    bool wellQuoted = true;
};

QuotedLine SplitQuotedLine(std::string_view line);

} // namespace selvane::cli

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace selvane {

// What separates the fields of a line of a table.
enum class Separator {
    Tab,
    Semicolon,
    Comma,
    Blanks, // runs of spaces and tabs, as R's console aligns a table it prints
};

// The fields of one line.
struct FieldList {
    std::vector<std::string> fields;
    // False when a quote is left open at the end of the line, or followed by text
    // before the next separator; the text is then kept as it stands.
    bool wellQuoted = true;
};

// Splits `line` at `separator`, with quotes as RFC 4180 and R's write.csv write them: a
// field that starts with a quote runs to the closing quote, "" inside it stands for one
// quote, and a separator inside it is text. Blanks around a field are dropped; a record
// is one line. Reuses the storage of `out`.
void SplitFields(std::string_view line, Separator separator, FieldList& out);

FieldList SplitFields(std::string_view line, Separator separator);

} // namespace selvane

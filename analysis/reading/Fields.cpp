#include "analysis/reading/Fields.h"

#include <cstddef>

namespace selvane {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The blanks that may stand around a field: with tabs as separators, spaces only.
bool IsPadding(char c, Separator separator)
{
    return c == ' ' || (c == '\t' && separator != Separator::Tab);
}

bool Separates(char c, Separator separator)
{
    switch (separator) {
    case Separator::Tab:
        return c == '\t';
    case Separator::Semicolon:
        return c == ';';
    case Separator::Comma:
        return c == ',';
    case Separator::Blanks:
        return IsBlank(c);
    }
    return false;
}

std::size_t SkipPadding(std::string_view line, std::size_t pos, Separator separator)
{
    while (pos < line.size() && IsPadding(line[pos], separator)) {
        ++pos;
    }
    return pos;
}

// The quoted field that starts at `pos` into `field`, and where it ends: "" inside it is
// one quote. An unclosed quote, or text after the closing one, makes the line misquoted.
std::size_t QuotedField(std::string_view line, std::size_t pos, Separator separator,
                        std::string& field, bool& wellQuoted)
{
    ++pos;
    bool closed = false;
    while (pos < line.size()) {
        if (line[pos] == '"') {
            if (pos + 1 < line.size() && line[pos + 1] == '"') {
                field += '"';
                pos += 2;
                continue;
            }
            ++pos;
            closed = true;
            break;
        }
        field += line[pos++];
    }
    wellQuoted = wellQuoted && closed;
    if (separator != Separator::Blanks) {
        pos = SkipPadding(line, pos, separator);
    }
    // Text between the closing quote and the separator is kept, but misquoted.
    const std::size_t start = pos;
    while (pos < line.size() && !Separates(line[pos], separator)) {
        ++pos;
    }
    if (pos > start) {
        wellQuoted = false;
        field.append(line.substr(start, pos - start));
    }
    return pos;
}

} // namespace

void SplitFields(std::string_view line, Separator separator, FieldList& out)
{
    std::size_t used = 0;
    out.wellQuoted = true;
    const auto next = [&]() -> std::string& {
        if (used == out.fields.size()) {
            out.fields.emplace_back();
        }
        std::string& field = out.fields[used++];
        field.clear();
        return field;
    };

    std::size_t pos = SkipPadding(line, 0, separator);
    // A line of blanks only has no field; any other line has at least one.
    if (separator == Separator::Blanks && pos == line.size()) {
        out.fields.resize(0);
        return;
    }
    while (true) {
        std::string& field = next();
        if (pos < line.size() && line[pos] == '"') {
            pos = QuotedField(line, pos, separator, field, out.wellQuoted);
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && !Separates(line[pos], separator)) {
                ++pos;
            }
            std::size_t end = pos;
            while (end > start && IsPadding(line[end - 1], separator)) {
                --end;
            }
            field.assign(line.substr(start, end - start));
        }
        if (pos >= line.size()) {
            break;
        }
        // Past the separator: with blanks, the whole run of them, and the end of the line
        // after them is no further field.
        pos = SkipPadding(line, pos + 1, separator);
        if (separator == Separator::Blanks && pos == line.size()) {
            break;
        }
    }
    out.fields.resize(used);
}

FieldList SplitFields(std::string_view line, Separator separator)
{
    FieldList list;
    SplitFields(line, separator, list);
    return list;
}

} // namespace selvane

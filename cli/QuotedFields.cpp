#include "cli/QuotedFields.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace selvane::cli {

namespace {

struct Field {
    std::string text;
    bool wellQuoted = true;
};

// The field that starts at `pos`; `pos` moves past its separator, or to npos when
// the line ends with it.
Field NextField(std::string_view line, std::size_t& pos)
{
    Field field;
    const bool quoted = pos < line.size() && line[pos] == '"';
    if (quoted) {
        ++pos;
        while (true) {
            if (pos == line.size()) {
                // A record is one line: an open quote ends with it.
                field.wellQuoted = false;
                pos = std::string_view::npos;
                return field;
            }
            if (line[pos] == '"') {
                if (pos + 1 < line.size() && line[pos + 1] == '"') {
                    field.text += '"';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            field.text += line[pos++];
        }
    }
    // An unquoted field, or what follows a closing quote, runs to the next separator.
    const std::size_t stop = std::min(line.find_first_of("\t,", pos), line.size());
    if (quoted && stop > pos) {
        field.wellQuoted = false;
    }
    field.text.append(line.substr(pos, stop - pos));
    pos = stop < line.size() ? stop + 1 : std::string_view::npos;
    return field;
}

} // namespace

QuotedLine SplitQuotedLine(std::string_view line)
{
    std::size_t pos = 0;
    Field name = NextField(line, pos);
    Field bic;
    if (pos != std::string_view::npos) {
        bic = NextField(line, pos);
    }
    return {std::move(name.text), std::move(bic.text), name.wellQuoted && bic.wellQuoted};
}

} // namespace selvane::cli

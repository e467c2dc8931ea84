#include "analysis/reading/TableReader.h"

#include "analysis/reading/CarefulReader.h"
#include "analysis/run/ModelFile.h"
#include "analysis/text/TextLines.h"
#include "analysis/text/Utf8.h"

#include <string>

namespace selvane {

namespace {

using careful::IsBlankLine;
using careful::Plural;

// A BIC field as the window reads it is a plain number and nothing after it but blanks;
// "1.5e3" and "12abc" read as 1.5 and 12, which is not what they meant.
bool WindowReadsWhole(std::string_view field)
{
    const std::size_t length = LeadingNumberLength(field);
    return length > 0 && IsBlankLine(field.substr(length));
}

} // namespace

ModelTable ReadCarefully(StreamLineSource& lines, const ReadOptions& options)
{
    return careful::CarefulReader(lines, options).Read();
}

ModelTable ReadCarefully(std::string_view text, const ReadOptions& options)
{
    TextStream stream(text);
    StreamLineSource lines(stream);
    return ReadCarefully(lines, options);
}

ModelTable ReadAsWindow(StreamLineSource& lines, int count)
{
    ModelTable table;
    std::size_t inData = 0;
    for (int k = 0; k < count; ++k) {
        const bool ended = lines.AtEnd();
        const std::string line = lines.NextLine();
        const std::size_t number = static_cast<std::size_t>(k) + 1;
        const ModelLineFields fields = SplitModelLine(line);
        const ModelRecord record = RecordFromFields(fields.name, fields.bic);
        table.models.push_back({record.name, record.bic, number});
        if (ended) {
            continue;
        }
        ++inData;
        if (IsBlankLine(line)) {
            table.notes.push_back({number, NoteKind::BlankLine,
                                   "a blank line among the models reads as a model with no name "
                                   "and BIC 0.",
                                   true});
        } else if (!WindowReadsWhole(fields.bic)) {
            std::string shown(FirstCodePoints(fields.bic, 24));
            if (shown.size() < fields.bic.size()) {
                shown += "...";
            }
            table.notes.push_back({number, NoteKind::NotANumber,
                                   "the BIC field \"" + shown + "\" is not a number.", true});
        }
    }
    if (inData < static_cast<std::size_t>(count)) {
        // Of the data as a whole: no line of it is missing, lines after it are.
        table.notes.push_back({0, NoteKind::DataEndsEarly,
                               "the data ends after " + Plural(inData, "line", "lines") +
                                   ", but -n asks for " + std::to_string(count) + " models.",
                               true});
    }
    return table;
}

} // namespace selvane

#pragma once

#include "analysis/reading/ModelTable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace selvane {

// The ways in which the report, which reads the first N lines as the window does, can
// read a file otherwise than the careful reader.
enum class DifferenceKind {
    HeaderTakenAsModel, // a header line, read as a model
    CountDiffers,       // the file holds another number of models than the count
    ModelsLeftOut,      // models past the first N lines, missing from the report
    SeparatorNotSplit,  // fields separated by semicolons or blanks, which the report keeps
    DecimalComma,       // a BIC with a decimal comma, read only up to the comma
    OtherBic,           // a BIC read otherwise for another reason ("1.5e3" as 1.5)
    NameCut,            // names longer than 8 characters, cut
    OtherName,          // a name read otherwise for another reason (quotes kept)
    BlankLineAsModel,   // a blank line among the models, read as a model
};

// One way in which the two readings differ, at the first line where it shows.
struct ReadingDifference {
    std::size_t line = 0; // from 1
    DifferenceKind kind = DifferenceKind::HeaderTakenAsModel;
    std::string text; // one sentence in plain words, without the place, as ReadNote's
};

// Where the report read the data otherwise than the careful reader: `asReported` is
// ReadAsWindow's table of the first N lines, `careful` ReadCarefully's of the same data
// with N as the expected count, and usable. Each kind is named once, at the first line it
// concerns, with what it changed there; in line order.
std::vector<ReadingDifference> CompareReadings(const ModelTable& asReported,
                                               const ModelTable& careful);

} // namespace selvane

#pragma once

#include "analysis/reading/ModelTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace selvane {

class StreamLineSource;

// How the BICs of the data were written. Selvane's BIC is −2 log L + k ln n, lower is better;
// mclust writes its negation, 2 log L − k ln n, higher is better.
enum class BicConvention {
    Unstated,       // lower is better, but data that looks like mclust's is refused
    LowerIsBetter,  // --bic-convention lower-is-better
    HigherIsBetter, // --bic-convention higher-is-better: each value is negated on reading
};

struct ReadOptions {
    // The number of models the user expects, where one was given: a file that holds
    // another number gets a note.
    std::optional<std::size_t> expectedCount;
    // Past this many models the data is refused rather than read on without end, as a
    // program that never stops writing would have it read.
    std::size_t modelLimit = 10'000'000;
    // The headers of the columns that hold the BICs and the names, where the data leaves the
    // choice open (--bic-column, --name-column); matched as the header is written.
    std::optional<std::string> bicColumn{};
    std::optional<std::string> nameColumn{};
    BicConvention convention = BicConvention::Unstated;
};

// The careful reader: the models of a whole table, however it came to be written, with
// no count given. It finds the separator (tab, semicolon, comma or blanks), a header and
// the columns it names (the BIC wherever it stands, the names, df or k, a prior),
// decimal commas and quoted fields, keeps names whole and has no limit on the number of
// models. What it found and did is in the notes; what stops the table, in the problems,
// each with its line. It reads `lines` once, line by line, and keeps no line after it; a
// line past StreamLineSource's limit stops it, and nothing after that line's head is read.
// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
ModelTable ReadCarefully(StreamLineSource& lines, const ReadOptions& options = {});

// The same for a text in memory, such as a pasted table.
ModelTable ReadCarefully(std::string_view text, const ReadOptions& options = {});

// The first `count` lines of `lines` read exactly as the window reads them (tab or comma,
// the name cut to 8 characters, the BIC field's leading number), with a note that doubts
// each line the window would misread: a blank line, a BIC field that is not a plain
// number, and lines missing at the end. These notes never stop the table; a read error
// does not either, so the caller asks CutShortProblem.
// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
ModelTable ReadAsWindow(StreamLineSource& lines, int count);

} // namespace selvane

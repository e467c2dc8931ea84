#pragma once

#include "analysis/ModelFile.h"
#include "cli/Options.h"

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace selvane::cli {

struct ModelData {
    std::vector<ModelRecord> records;
    // Signs that the records are not what the data meant (a blank line among the
    // models, a BIC field that is not a number, a misquoted field, fewer lines than
    // -n), one message each in line order. Reading goes on regardless; --strict
    // makes them errors.
    std::vector<std::string> doubts;
};

// Why the models could not be read, worded for the user.
struct InputProblem {
    std::string message;
};

// The models that the command line names: the file (or standard input, `in`) and
// the count, given with -n or taken from the data. With -n the lines are read as
// the window reads them; without it a header line is skipped and quoted fields
// are unquoted. Every check on the way in, and its message, happens here.
std::variant<ModelData, InputProblem> ReadModels(const Options& options, std::istream& in);

} // namespace selvane::cli

#pragma once

#include "analysis/ModelFile.h"
#include "cli/Options.h"

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace selvane::cli {

// Why the models could not be read, worded for the user.
struct InputProblem {
    std::string message;
    bool countRefused = false; // the value of -n was refused: a usage problem
};

// The models that the command line names: the file (or standard input, `in`) and
// the count, given with -n or taken from the data. Every check on the way in, and
// its message, happens here.
std::variant<std::vector<ModelRecord>, InputProblem> ReadModels(const Options& options,
                                                                std::istream& in);

} // namespace selvane::cli

#pragma once

#include "analysis/reading/ModelTable.h"
#include "cli/Options.h"

#include <iosfwd>
#include <string>
#include <variant>

namespace selvane::cli {

// Why the data could not be read at all, worded for the user.
struct InputProblem {
    std::string message;
};

// The models that the command line names: the file, or standard input (`in`). With -n
// the first N lines are read as the window reads them; without it, by the careful
// reader. What either found is in the table's notes and problems.
std::variant<ModelTable, InputProblem> LoadModels(const Options& options, std::istream& in);

} // namespace selvane::cli

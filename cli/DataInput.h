#pragma once

#include "analysis/reading/ModelTable.h"
#include "analysis/reading/Sources.h"
#include "cli/Options.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace selvane::cli {

// Why the data could not be read at all, worded for the user.
struct InputProblem {
    std::string message;
};

// The sources that the command line names, in order: each file as given, and for each folder
// every Mplus output (.out) under it, searched recursively, in natural order (c2/ before
// c10/), each to be read as one. A folder that holds none, or that cannot be searched to the
// end, is a problem.
std::variant<std::vector<NamedSource>, InputProblem>
SourceNames(const std::vector<std::string>& named);

// The models that the command line names: the files and folders, or standard input (`in`).
// With -n the first N lines of the one file are read as the window reads them; without it,
// each source by the reader of its format, all joined into one table. What the readers
// found is in the table's notes and problems.
std::variant<ModelTable, InputProblem> LoadModels(const Options& options, std::istream& in);

} // namespace selvane::cli

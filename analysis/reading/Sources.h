#pragma once

#include "analysis/reading/ModelTable.h"
#include "analysis/text/TextLines.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvane {

struct ReadOptions;

// The kind of data a source holds, as its head shows it.
enum class SourceFormat {
    MplusOutput,
    StataTable,
    Table, // anything else: the careful reader's
};

// The format of data whose first few KB are `head`: an Mplus output or a Stata table where the
// head shows one, otherwise a table.
SourceFormat FormatOfHead(std::string_view head);

// The format of the data of `lines` as their head shows it. Nothing is lost to the reader that
// follows: `lines` hand the head out again (StreamLineSource::Head). Before any line is read.
SourceFormat FormatOfLines(StreamLineSource& lines);

// One source of any shape (a file, standard input): its head is looked at to pick the format,
// then the whole is read by that format's reader, named `fileName` in its notes and problems.
// An output of another program says so in a note of kind Source, and names its own columns;
// `options` govern the reading of a table.
ModelTable ReadSource(StreamLineSource& lines, std::string_view fileName,
                      const ReadOptions& options);

// A source to read among several: a file's name, or "-" for standard input, as the user named
// it.
struct NamedSource {
    std::string name;
    // The format the source must have, where the way it was found says so (a folder searched
    // for Mplus outputs): another format is then a problem. Otherwise its head decides.
    std::optional<SourceFormat> format{};
};

// The lines of a source named as the user named it, or why it cannot be opened.
using SourceOpener = std::function<OpenedLines(const std::string& name)>;

// The models of several sources as one table, in the order given, each source opened by
// `open` only while it is read. Every note and problem names its source's file, and a table
// among outputs of other programs says in a routine note that it was read as a table. Columns that
// only some sources give hold NaN for the models of the others; priors are given for every
// model or for none. Mplus outputs whose titles repeat are named after their files. One
// source that cannot be read stops the whole, since a missing model would change every
// posterior: the table then holds no models and that source's problems. A single source of
// one model (an Mplus output alone) is refused, as a table of one model is: no comparison.
ModelTable ReadSources(const std::vector<NamedSource>& sources, const SourceOpener& open,
                       const ReadOptions& options);

// Where the models' numbers of observations (n) differ, a note that names them: BICs from
// different samples are not comparable. It replaces any such note the table had, so that it
// can be called again after more models are added.
void NoteSampleSizes(ModelTable& table);

// Whether a file's name says it is an Mplus output: it ends in ".out", in any case. A folder
// stands for the outputs under it, and another program's ".out" is refused as one.
bool NamesMplusOutput(std::string_view name);

// Whether path `a` comes before `b` in the order a folder's outputs are read: folder by folder
// ('/' between them), with runs of digits compared as numbers, so that "c2/x.out" comes before
// "c10/x.out"; otherwise byte by byte, not by any locale's rules.
bool NaturallyBefore(std::string_view a, std::string_view b);

// Why a folder searched for Mplus outputs gives none to compare: the search failed with
// `error`, or it found none.
std::string FolderProblem(std::string_view folder, const std::optional<std::string>& error);

} // namespace selvane

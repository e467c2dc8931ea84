#pragma once

#include "analysis/reading/TableReader.h"

#include <optional>
#include <string>
#include <vector>

namespace selvane {
class Workbench;
} // namespace selvane

namespace selvane::web {

// One of the page's sources: a file it was given, or the pasted text, read a slice at a time
// from the page (PageFileStream, by its place among the sources).
struct PageSource {
    // The file's name, with its folders from the dropped folder ("runs/c3/lca.out"); empty for
    // the pasted text.
    std::string name;
    // Found in a dropped folder as an Mplus output (.out), and read as one.
    bool mplus = false;
};

// A dropped folder that gave no source: it holds no Mplus output, or it could not be searched
// to the end (`error`, the browser's words).
struct PageFolder {
    std::string name;
    std::optional<std::string> error;
};

// What the page hands to one careful reading: its sources, read as one table.
struct TableRequest {
    std::vector<PageSource> sources;
    // A folder that the page searched in vain, which stops the reading.
    std::optional<PageFolder> folder;
    // The count field's text when the report has just been made of the same one file, so
    // that the reading says where the two differ; empty otherwise.
    std::string countText;
    // The BIC's and the names' columns and the BICs' convention, from the page's choosers.
    ReadOptions reading;
};

// Reads the page's sources, each by the reader of its format, into `bench`: the outputs found in
// one dropped folder (those whose names start with the same folder) in natural order, as
// selvane-report reads a folder's, the rest in their order. Nothing when it
// now shows their table; otherwise the problems that stopped the reading, each with its line
// (and its file, where there are several), and `bench` shows the table it had.
std::vector<std::string> LoadPageTable(Workbench& bench, const TableRequest& request);

} // namespace selvane::web

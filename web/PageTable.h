#pragma once

#include <optional>
#include <string>
#include <vector>

namespace selvane {
class Workbench;
}

namespace selvane::web {

// What the page hands to one careful reading: a file or a pasted text, read a slice at a
// time from the page (PageFileStream), or a dropped folder.
struct TableRequest {
    // A dropped folder's name, which the reading refuses in the desktop's words.
    std::optional<std::string> folder;
    // The count field's text when the report has just been made of the same file, so that
    // the reading says where the two differ; empty otherwise.
    std::string countText;
};

// Reads the page's data with the careful reader into `bench`. Nothing when it now shows the
// data's table; otherwise the problems that stopped the reading, each with its line, and
// `bench` shows the table it had.
std::vector<std::string> LoadPageTable(Workbench& bench, const TableRequest& request);

} // namespace selvane::web

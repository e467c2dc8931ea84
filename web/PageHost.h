#pragma once

#include "analysis/run/AnalysisRun.h"

#include <optional>
#include <string>
#include <vector>

namespace selvane::web {

// What the page hands to one run of "Load Data File".
struct PageRequest {
    std::string countText;
    // The chosen file's name, as the browser gives it, without a folder. None while the page
    // only asks whether its file chooser may open.
    std::optional<std::string> file;
    // The name is a dropped folder's, which the run refuses in the desktop's words.
    bool folder = false;
    std::string date;
    std::string time;
    std::string results; // the report area's text so far
};

// One host operation that the page carries out, in the order the run asked for them.
struct PageStep {
    enum class Kind {
        ShowMessage,
        FocusCountField,
        ChooseDataFile, // open the file chooser, then run again with the chosen file
        ShowResults,
        SetResultsText,
        SetResultsBold,
    };
    Kind kind;
    std::string text; // ShowMessage, SetResultsText
    int start = 0;    // SetResultsBold, in characters
    int length = 0;
};

// The main window's host operations for the page. A browser's dialogs cannot hold up a
// run, so they become steps that the page replays in order; the file is read from the page
// a slice at a time (PageFileStream), as the desktop reads it from the disk.
class PageHost final : public AnalysisHost {
public:
    explicit PageHost(PageRequest request);

    const std::vector<PageStep>& Steps() const { return m_steps; }

    std::string CountFieldText() override;
    void FocusCountField() override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> ChooseDataFile() override;
    bool FileExists(const std::string& file) override;
    OpenedLines OpenTextLines(const std::string& file) override;
    std::string ShortDateNow() override;
    std::string ShortTimeNow() override;
    std::string ResultsText() override;
    void SetResultsText(const std::string& text) override;
    void ShowResults() override;
    void SetResultsBold(int start, int length) override;

private:
    PageRequest m_request;
    std::vector<PageStep> m_steps;
};

// RunAndReport, as "Load Data File" runs it: the steps for the page to carry out.
std::vector<PageStep> RunFromPage(PageRequest request);

} // namespace selvane::web

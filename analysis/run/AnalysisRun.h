#pragma once

#include "analysis/run/ModelFile.h"
#include "analysis/run/Statistics.h"
#include "analysis/text/TextLines.h"

#include <optional>
#include <string>
#include <vector>

namespace selvane {

// The window operations an analysis run needs. All texts are UTF-8; offsets and
// lengths count characters (code points).
class AnalysisHost {
public:
    virtual ~AnalysisHost() = default;

    virtual std::string CountFieldText() = 0;
    virtual void FocusCountField() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // The chosen file's path, or nothing when the user cancelled.
    virtual std::optional<std::string> ChooseDataFile() = 0;
    virtual bool FileExists(const std::string& file) = 0;
    // The chosen file's lines; OpenDataFile is what a real file needs.
    virtual OpenedLines OpenTextLines(const std::string& file) = 0;
    // Both read the same moment: ShortDateNow takes it, ShortTimeNow reuses it.
    virtual std::string ShortDateNow() = 0;
    virtual std::string ShortTimeNow() = 0;
    virtual std::string ResultsText() = 0;
    virtual void SetResultsText(const std::string& text) = 0;
    virtual void ShowResults() = 0;
    virtual void SetResultsBold(int start, int length) = 0;
};

// What a run that passed every check hands to AppendReport.
struct RunOutcome {
    std::vector<ModelRecord> records;
    AnalysisResult result;
    std::string fileName;
};

// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
std::optional<RunOutcome> RunAnalysis(AnalysisHost& host);

// What "Load Data File" does, in the window and on the page: RunAnalysis, then AppendReport when
// the run gives an outcome. Returns that outcome, reported.
// The page waits in it for slices of a file: web/CMakeLists.txt names it for Asyncify.
std::optional<RunOutcome> RunAndReport(AnalysisHost& host);

} // namespace selvane

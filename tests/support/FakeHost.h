#pragma once

#include "analysis/run/AnalysisRun.h"
#include "analysis/text/TextLines.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace selvane::test {

#ifdef _WIN32
inline const std::string kEol = "\r\n";
#else
inline const std::string kEol = "\n";
#endif

// Lines of an in-memory text, through the same line source the program's files use.
// `onClose` runs when the source goes, as a file is closed then.
std::unique_ptr<StreamLineSource> StringLines(std::string text, std::function<void()> onClose = {});

// A host that records every call, in order, as "Operation" or "Operation:argument".
class FakeHost : public AnalysisHost {
public:
    std::string countText;
    std::optional<std::string> chosenFile = "/data/models.txt";
    bool fileExists = true;
    std::string fileText;
    // Replaces the in-memory file when set.
    std::function<OpenedLines(const std::string&)> openLines;
    std::string date = "13/12/2024";
    std::string time = "14:30";
    std::string results;
    bool resultsVisible = false;
    std::vector<std::string> calls;

    // The texts of every ShowMessage call, in order.
    std::vector<std::string> Messages() const;
    // Whether a call to `operation` (with any argument) was made.
    bool Called(const std::string& operation) const;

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
};

} // namespace selvane::test

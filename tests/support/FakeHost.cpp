/*
 * Implements the recording host. Each override appends its name, plus any argument after a colon,
 * to `calls` and then returns the matching public field, so tests can check both the answers and
 * the call order. Messages and Called read that log back. Opening a file goes through StringLines,
 * whose stream runs a callback when destroyed, so the log also shows when the file is closed.
 */
#include "tests/support/FakeHost.h"

#include <sstream>
#include <utility>

namespace selvane::test {

namespace {

// An istringstream that runs `onClose` in its destructor, so closing is observed when the
// StreamLineSource that owns it goes; copying is deleted so the callback cannot run twice.
class ClosingStringStream final : public std::istringstream {
public:
    ClosingStringStream(std::string text, std::function<void()> onClose)
        : std::istringstream(std::move(text)), m_onClose(std::move(onClose))
    {
    }
    ClosingStringStream(const ClosingStringStream&) = delete;
    ClosingStringStream& operator=(const ClosingStringStream&) = delete;
    ~ClosingStringStream() override
    {
        // An empty function, the default, means nothing runs on close.
        if (m_onClose) {
            m_onClose();
        }
    }

private:
    std::function<void()> m_onClose;
};

} // namespace

std::unique_ptr<StreamLineSource> StringLines(std::string text, std::function<void()> onClose)
{
    return std::make_unique<StreamLineSource>(
        std::make_unique<ClosingStringStream>(std::move(text), std::move(onClose)));
}

std::vector<std::string> FakeHost::Messages() const
{
    const std::string prefix = "ShowMessage:";
    std::vector<std::string> messages;
    for (const auto& call : calls) {
        if (call.starts_with(prefix)) {
            messages.push_back(call.substr(prefix.size()));
        }
    }
    return messages;
}

bool FakeHost::Called(const std::string& operation) const
{
    for (const auto& call : calls) {
        // An exact match, or the name followed by ":", so "FileExists" matches
        // "FileExists:/data/x" but "Show" does not match "ShowMessage:...".
        if (call == operation || call.starts_with(operation + ":")) {
            return true;
        }
    }
    return false;
}

std::string FakeHost::CountFieldText()
{
    calls.push_back("CountFieldText");
    return countText;
}

void FakeHost::FocusCountField()
{
    calls.push_back("FocusCountField");
}

void FakeHost::ShowMessage(const std::string& text)
{
    calls.push_back("ShowMessage:" + text);
}

std::optional<std::string> FakeHost::ChooseDataFile()
{
    calls.push_back("ChooseDataFile");
    return chosenFile;
}

bool FakeHost::FileExists(const std::string& file)
{
    calls.push_back("FileExists:" + file);
    return fileExists;
}

OpenedLines FakeHost::OpenTextLines(const std::string& file)
{
    calls.push_back("OpenTextLines:" + file);
    // A set openLines takes precedence over fileText.
    if (openLines) {
        return openLines(file);
    }
    // The close callback captures `this`, so the returned source must not outlive this FakeHost.
    return StringLines(fileText, [this] { calls.push_back("CloseTextLines"); });
}

std::string FakeHost::ShortDateNow()
{
    calls.push_back("ShortDateNow");
    return date;
}

std::string FakeHost::ShortTimeNow()
{
    calls.push_back("ShortTimeNow");
    return time;
}

std::string FakeHost::ResultsText()
{
    calls.push_back("ResultsText");
    return results;
}

void FakeHost::SetResultsText(const std::string& text)
{
    calls.push_back("SetResultsText");
    results = text;
}

void FakeHost::ShowResults()
{
    calls.push_back("ShowResults");
    resultsVisible = true;
}

void FakeHost::SetResultsBold(int start, int length)
{
    calls.push_back("SetResultsBold:" + std::to_string(start) + "," + std::to_string(length));
}

} // namespace selvane::test

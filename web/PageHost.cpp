#include "web/PageHost.h"

#include "analysis/text/TextLines.h"
#include "web/PageFile.h"

#include <utility>

namespace selvane::web {

PageHost::PageHost(PageRequest request) : m_request(std::move(request)) {}

std::string PageHost::CountFieldText()
{
    return m_request.countText;
}

void PageHost::FocusCountField()
{
    m_steps.push_back({PageStep::Kind::FocusCountField, {}});
}

void PageHost::ShowMessage(const std::string& text)
{
    m_steps.push_back({PageStep::Kind::ShowMessage, text});
}

std::optional<std::string> PageHost::ChooseDataFile()
{
    if (!m_request.file) {
        // The browser's chooser opens only from the page; the run goes on once it has a file.
        m_steps.push_back({PageStep::Kind::ChooseDataFile, {}});
    }
    return m_request.file;
}

bool PageHost::FileExists(const std::string& /*file*/)
{
    // The page holds what it hands over; whether it can still be read shows when it is read.
    return true;
}

OpenedLines PageHost::OpenTextLines(const std::string& file)
{
    if (m_request.folder) {
        return FolderProblem(file);
    }
    return std::make_unique<StreamLineSource>(std::make_unique<PageFileStream>());
}

std::string PageHost::ShortDateNow()
{
    return m_request.date;
}

std::string PageHost::ShortTimeNow()
{
    return m_request.time;
}

std::string PageHost::ResultsText()
{
    return m_request.results;
}

void PageHost::SetResultsText(const std::string& text)
{
    m_request.results = text;
    m_steps.push_back({PageStep::Kind::SetResultsText, text});
}

void PageHost::ShowResults()
{
    m_steps.push_back({PageStep::Kind::ShowResults, {}});
}

void PageHost::SetResultsBold(int start, int length)
{
    m_steps.push_back({PageStep::Kind::SetResultsBold, {}, start, length});
}

std::vector<PageStep> RunFromPage(PageRequest request)
{
    PageHost host(std::move(request));
    RunAndReport(host);
    return host.Steps();
}

} // namespace selvane::web

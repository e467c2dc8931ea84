#include "web/PageTable.h"

#include "analysis/evidence/Workbench.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/ReadingDifferences.h"
#include "analysis/reading/Sources.h"
#include "analysis/run/AnalysisSteps.h"
#include "analysis/text/TextLines.h"
#include "web/PageFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ios>
#include <istream>
#include <memory>
#include <numeric>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace selvane::web {

namespace {

// A source's bytes, read whole from the page before any reader sees them, handed out as the
// page's stream would hand them, a failed read included: readers of other programs' outputs
// then never wait for the page, and Asyncify need not instrument them (web/CMakeLists.txt).
struct WholeSource {
    std::string bytes;
    bool failed = false;
};

// Waits for the page here, in the binding's own functions, rather than in a constructor that
// std::make_unique would call.
WholeSource ReadWhole(int source)
{
    WholeSource whole;
    PageFileStream stream(source);
    std::array<char, 64 * 1024> chunk{};
    while (stream.read(chunk.data(), chunk.size()) || stream.gcount() > 0) {
        whole.bytes.append(chunk.data(), static_cast<std::size_t>(stream.gcount()));
    }
    whole.failed = stream.bad();
    return whole;
}

class WholeBuffer final : public std::streambuf {
public:
    explicit WholeBuffer(WholeSource whole) : m_whole(std::move(whole))
    {
        std::string& bytes = m_whole.bytes;
        setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (m_whole.failed) {
            throw std::ios_base::failure("the file could not be read");
        }
        return traits_type::eof();
    }

private:
    WholeSource m_whole;
};

class WholeStream final : public std::istream {
public:
    explicit WholeStream(WholeSource whole) : std::istream(nullptr), m_buffer(std::move(whole))
    {
        rdbuf(&m_buffer);
    }

private:
    WholeBuffer m_buffer;
};

// Enough of a source to tell its format, as the readers of sources take it.
constexpr std::size_t kHeadBytes = std::size_t{8} * 1024;

// Whether the page's one source is a table for the careful reader, which reads it a slice at
// a time, as far as it goes: its head, looked at first, is read again from the slice held.
std::unique_ptr<PageFileStream> TableStream(const PageSource& source)
{
    if (source.mplus) {
        return nullptr;
    }
    auto stream = std::make_unique<PageFileStream>();
    std::string head(kHeadBytes, '\0');
    stream->read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(stream->gcount()));
    if (stream->bad()) {
        // The careful reader says so, reading afresh.
        return std::make_unique<PageFileStream>();
    }
    stream->clear();
    stream->seekg(0);
    return FormatOfHead(head) == SourceFormat::Table ? std::move(stream) : nullptr;
}

// The folder a source was found in: the first step of its name, which the page gives from the
// dropped folder ("runs/c3/lca.out"); nothing for a file given as it is.
std::optional<std::string_view> DroppedFolder(const PageSource& source)
{
    if (!source.mplus) {
        return std::nullopt;
    }
    return std::string_view(source.name).substr(0, source.name.find('/'));
}

// The places of the page's sources in the order they are read: the outputs found in one dropped
// folder in natural order, as selvane-report reads a folder's; everything else as given.
std::vector<std::size_t> ReadingOrder(const std::vector<PageSource>& sources)
{
    std::vector<std::size_t> order(sources.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (std::size_t start = 0; start < order.size();) {
        const std::optional<std::string_view> folder = DroppedFolder(sources[start]);
        std::size_t end = start + 1;
        while (folder && end < order.size() && DroppedFolder(sources[end]) == folder) {
            ++end;
        }
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                  order.begin() + static_cast<std::ptrdiff_t>(end),
                  [&](std::size_t a, std::size_t b) {
                      return NaturallyBefore(sources[a].name, sources[b].name);
                  });
        start = end;
    }
    return order;
}

// The page's sources read as one table, each by the reader of its format. ReadSources opens
// them in their order, one at a time, so that its n-th opening is the page's n-th source.
ModelTable ReadPageSources(const TableRequest& request, const ReadOptions& options)
{
    if (request.sources.size() == 1) {
        if (std::unique_ptr<PageFileStream> stream = TableStream(request.sources.front())) {
            StreamLineSource lines(*stream);
            return ReadCarefully(lines, options);
        }
    }
    std::vector<NamedSource> sources;
    std::vector<std::unique_ptr<WholeStream>> read;
    for (const std::size_t index : ReadingOrder(request.sources)) {
        const PageSource& source = request.sources[index];
        sources.push_back(
            {source.name, source.mplus ? std::optional(SourceFormat::MplusOutput) : std::nullopt});
        WholeSource whole = ReadWhole(static_cast<int>(index));
        read.push_back(std::make_unique<WholeStream>(std::move(whole)));
    }
    std::size_t opened = 0;
    const SourceOpener open = [&](const std::string&) -> OpenedLines {
        return std::make_unique<StreamLineSource>(std::move(read[opened++]));
    };
    ModelTable table = ReadSources(sources, open, options);
    if (sources.size() == 1) {
        // One source: the page names it beside the table already.
        for (ReadNote& note : table.notes) {
            note.file.clear();
        }
        for (ReadProblem& problem : table.problems) {
            problem.file.clear();
        }
    }
    return table;
}

} // namespace

std::vector<std::string> LoadPageTable(Workbench& bench, const TableRequest& request)
{
    if (request.folder) {
        return {FolderProblem(request.folder->name, request.folder->error)};
    }
    const StepResult<int> count = ParseModelCount(request.countText);
    const int* reported = request.sources.size() == 1 ? std::get_if<int>(&count) : nullptr;
    ReadOptions options = request.reading;
    if (reported != nullptr) {
        options.expectedCount = static_cast<std::size_t>(*reported);
    }
    ModelTable table = ReadPageSources(request, options);
    if (!table.Usable()) {
        std::vector<std::string> problems;
        for (const ReadProblem& problem : table.problems) {
            problems.push_back(
                NoteLine({.line = problem.line, .text = problem.text, .file = problem.file}));
        }
        return problems;
    }
    std::vector<ReadingDifference> differences;
    if (reported != nullptr) {
        // The first N lines again, as the report read them: the careful reader read them
        // all before, so this costs no more than it did.
        PageFileStream stream;
        StreamLineSource lines(stream);
        const ModelTable asReported = ReadAsWindow(lines, *reported);
        if (!lines.ReadFailed()) {
            differences = CompareReadings(asReported, table);
        }
    }
    if (std::optional<std::string> problem = bench.Load(std::move(table), std::move(differences))) {
        return {std::move(*problem)};
    }
    return {};
}

} // namespace selvane::web

// Speed and memory of one analysis: the report on its own, and whole runs on a small
// file, on a 512 MiB file whose first 99 lines are the models, and on a file whose
// first line is 512 MiB long. The large files are sparse, so they cost no disk space.
#include "analysis/run/AnalysisRun.h"
#include "analysis/run/Report.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace selvane;

constexpr int kModels = 99;
constexpr std::uintmax_t kLargeBytes = 512ull * 1024 * 1024;

std::string ModelLines(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text += "M" + std::to_string(i) + "\t" + std::to_string(1000 + i * 0.37) + "\n";
    }
    return text;
}

// The three data files, made once and removed when the program ends.
struct DataFiles {
    fs::path dir;
    std::string small;
    std::string large;
    std::string longLine;

    DataFiles()
    {
        dir =
            fs::temp_directory_path() / ("selvane-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        small = (dir / "small.txt").string();
        large = (dir / "large.txt").string();
        longLine = (dir / "long-line.txt").string();

        std::ofstream(small, std::ios::binary) << ModelLines(0, kModels);

        std::ofstream(large, std::ios::binary) << ModelLines(0, kModels);
        fs::resize_file(large, kLargeBytes);

        std::ofstream(longLine, std::ios::binary) << "M0\t1000.00";
        fs::resize_file(longLine, kLargeBytes);
        std::ofstream(longLine, std::ios::binary | std::ios::app) << "\n"
                                                                  << ModelLines(1, kModels - 1);
    }
    ~DataFiles() { fs::remove_all(dir); }
};

const DataFiles& Files()
{
    static const DataFiles files;
    return files;
}

// A window stand-in that answers at once and keeps the report text.
class BenchHost final : public AnalysisHost {
public:
    explicit BenchHost(std::string file) : m_file(std::move(file)) {}

    std::string CountFieldText() override { return "99"; }
    void FocusCountField() override {}
    void ShowMessage(const std::string&) override {}
    std::optional<std::string> ChooseDataFile() override { return m_file; }
    bool FileExists(const std::string& file) override { return fs::exists(file); }
    OpenedLines OpenTextLines(const std::string& file) override { return OpenDataFile(file); }
    std::string ShortDateNow() override { return "13/12/2024"; }
    std::string ShortTimeNow() override { return "14:30"; }
    std::string ResultsText() override { return m_results; }
    void SetResultsText(const std::string& text) override { m_results = text; }
    void ShowResults() override {}
    void SetResultsBold(int, int) override {}

private:
    std::string m_file;
    std::string m_results;
};

double PeakResidentKiB()
{
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
#else
    return 0.0;
#endif
}

void BM_BuildReport(benchmark::State& state)
{
    std::vector<ModelRecord> records;
    for (int i = 0; i < kModels; ++i) {
        records.push_back({"M" + std::to_string(i), 1000.0 + i * 0.37});
    }
    const AnalysisResult result = CompareModels(records);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildReport(records, result, "/data/models.txt", "d", "t"));
    }
}
BENCHMARK(BM_BuildReport);

void ReadFile(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        OpenedLines opened = OpenDataFile(path);
        auto& lines = *std::get<std::unique_ptr<StreamLineSource>>(opened);
        benchmark::DoNotOptimize(ReadModelFile(lines, kModels));
    }
}

void BM_ReadModelFile_Small(benchmark::State& state)
{
    ReadFile(state, Files().small);
}
BENCHMARK(BM_ReadModelFile_Small);

void BM_ReadModelFile_Large(benchmark::State& state)
{
    ReadFile(state, Files().large);
}
BENCHMARK(BM_ReadModelFile_Large);

// Read, compare and report, as the "Load Data File" button does. The growth of the
// process's peak resident memory during the benchmark is reported alongside.
void WholeRun(benchmark::State& state, const std::string& path)
{
    const double peakBefore = PeakResidentKiB();
    for (auto _ : state) {
        BenchHost host(path);
        if (!RunAndReport(host)) {
            state.SkipWithError("the run ended early");
            break;
        }
        benchmark::DoNotOptimize(host.ResultsText());
    }
    state.counters["peak_rss_growth_KiB"] = PeakResidentKiB() - peakBefore;
}

void BM_WholeRun_Small(benchmark::State& state)
{
    WholeRun(state, Files().small);
}
BENCHMARK(BM_WholeRun_Small);

void BM_WholeRun_LargeFile(benchmark::State& state)
{
    WholeRun(state, Files().large);
}
BENCHMARK(BM_WholeRun_LargeFile);

void BM_WholeRun_LongFirstLine(benchmark::State& state)
{
    WholeRun(state, Files().longLine);
}
BENCHMARK(BM_WholeRun_LongFirstLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

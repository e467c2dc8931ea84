// Speed and memory of the careful reader and the evidence table: 100,000 models (a file of
// about 3 MB) read, ranked and printed as the aligned table, and the reader alone on files
// of wide rows of 50 and 500 MB, whose time must grow with the size and whose memory must
// not. Peak memory is the heap's: this program counts every allocation.
#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/TableReader.h"
#include "analysis/text/TextLines.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <variant>

namespace {

// The bytes the heap holds now and at most since the last reset, counted by the operators
// below.
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void Count(std::size_t bytes)
{
    const std::size_t live = g_live += bytes;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

} // namespace

// Each block carries its size in front of it, so that delete can count it off again.
void* operator new(std::size_t bytes)
{
    auto* block = static_cast<std::max_align_t*>(std::malloc(bytes + sizeof(std::max_align_t)));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = bytes;
    Count(bytes);
    return block + 1;
}

void operator delete(void* pointer) noexcept
{
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<std::max_align_t*>(pointer) - 1;
    g_live -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {

namespace fs = std::filesystem;
using namespace selvane;

// Discards what it is given, as a pipe to a pager would take it away.
class NullBuffer final : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

struct DataFiles {
    fs::path dir;
    fs::path models;
    std::uintmax_t modelBytes = 0;

    DataFiles()
    {
        dir = fs::temp_directory_path() /
              ("selvane-evidence-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        models = dir / "models.csv";
        std::ofstream out(models, std::ios::binary);
        out << "model,df,BIC\n";
        std::mt19937 random(2026);
        std::uniform_real_distribution<double> bic(1000.0, 1400.0);
        char line[64];
        for (int i = 0; i < 100'000; ++i) {
            const int length = std::snprintf(line, sizeof line, "model_%06d,%d,%.13g\n", i,
                                             2 + i % 7, bic(random));
            out.write(line, length);
        }
        out.close();
        modelBytes = fs::file_size(models);
    }
    ~DataFiles() { fs::remove_all(dir); }

    // A header and rows of about 60 KiB each (a name, a BIC and many more columns), up to
    // `megabytes`: the reader splits every row whole, and keeps none of them.
    fs::path WideRows(int megabytes) const
    {
        const fs::path file = dir / ("wide-" + std::to_string(megabytes) + ".csv");
        if (fs::exists(file)) {
            return file;
        }
        constexpr int kColumns = 5000;
        std::string header = "model,BIC";
        std::string tail;
        for (int c = 0; c < kColumns; ++c) {
            header += ",x" + std::to_string(c);
            tail += ",0.123456789";
        }
        std::ofstream out(file, std::ios::binary);
        out << header << "\n";
        const std::uintmax_t target = static_cast<std::uintmax_t>(megabytes) * 1024 * 1024;
        for (int row = 0; static_cast<std::uintmax_t>(out.tellp()) < target; ++row) {
            out << "m" << row << "," << 1000 + row * 0.01 << tail << "\n";
        }
        return file;
    }
};

const DataFiles& Files()
{
    static const DataFiles files;
    return files;
}

// Read carefully, ranked and printed: what `selvane-report --format table FILE` does.
void BM_EvidenceTable_100kModels(benchmark::State& state)
{
    const auto format = static_cast<TableFormat>(state.range(0));
    NullBuffer discard;
    std::ostream out(&discard);
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = g_live;
        g_peak = before;
        OpenedLines opened = OpenDataFile(Files().models.string());
        auto& lines = *std::get<std::unique_ptr<StreamLineSource>>(opened);
        const ModelTable table = ReadCarefully(lines);
        const auto evidence = std::get<EvidenceTable>(EvidenceTable::Compute(table, {}));
        WriteEvidence(out, evidence, format, {false, table.notes});
        peak = std::max(peak, g_peak - before);
    }
    state.SetLabel(std::string(FormatKey(format)));
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["peak_heap_per_file_size"] =
        static_cast<double>(peak) / static_cast<double>(Files().modelBytes);
}
BENCHMARK(BM_EvidenceTable_100kModels)
    ->Arg(static_cast<int>(TableFormat::Text))
    ->Arg(static_cast<int>(TableFormat::Csv))
    ->Unit(benchmark::kMillisecond);

// The careful reader alone on wide rows: time per megabyte should not change with the size.
void BM_CarefulReader_WideRows(benchmark::State& state)
{
    const fs::path file = Files().WideRows(static_cast<int>(state.range(0)));
    const auto bytes = static_cast<double>(fs::file_size(file));
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = g_live;
        g_peak = before;
        OpenedLines opened = OpenDataFile(file.string());
        auto& lines = *std::get<std::unique_ptr<StreamLineSource>>(opened);
        const ModelTable table = ReadCarefully(lines);
        benchmark::DoNotOptimize(table.models.size());
        if (!table.Usable()) {
            state.SkipWithError(table.problems.front().text.c_str());
            break;
        }
        peak = std::max(peak, g_peak - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CarefulReader_WideRows)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

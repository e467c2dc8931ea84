// Speed of reading Mplus outputs: 20 of 2 MB each, as a folder of runs of a large model
// gives them, each read whole from memory by ReadMplusOutput. The outputs are the two-class
// fixture with its MODEL RESULTS grown to 2 MB, so that the fit stands at the top and the
// reader still goes through every line to the closing times.
#include "analysis/reading/MplusOutput.h"
#include "analysis/text/TextLines.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace selvane;

constexpr std::size_t kOutputs = 20;
constexpr std::size_t kOutputBytes = std::size_t{2} * 1024 * 1024;

// A class's block of MODEL RESULTS: thresholds of many indicators, as Mplus aligns them.
std::string ResultsBlock(std::size_t classNumber)
{
    std::string block = "Latent Class " + std::to_string(classNumber) + "\n\n Thresholds\n";
    char row[96];
    for (int item = 1; item <= 40; ++item) {
        const double estimate =
            0.5 +
            0.013 * static_cast<double>(
                        (std::size_t{37} * static_cast<std::size_t>(item) + classNumber) % 97);
        std::snprintf(row, sizeof row, "    U%d$1%*s%10.3f %10.3f %10.3f %10.3f\n", item,
                      item < 10 ? 11 : 10, "", estimate, 0.1 + estimate / 20, estimate * 9.7, 0.0);
        block += row;
    }
    return block + "\n";
}

// The fixture with its results grown to `bytes`.
std::string GrownOutput(const std::string& fixture, std::size_t bytes, std::size_t seed)
{
    const std::size_t end = fixture.find("     Beginning Time:");
    std::string output = fixture.substr(0, end);
    for (std::size_t block = seed; output.size() < bytes - (fixture.size() - end); ++block) {
        output += ResultsBlock(block);
    }
    return output + fixture.substr(end);
}

const std::vector<std::string>& Outputs()
{
    static const std::vector<std::string> outputs = [] {
        std::ifstream in(SELVANE_FIXTURE_DIR "/mplus/lca-2-classes.out", std::ios::binary);
        const std::string fixture{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        std::vector<std::string> made;
        for (std::size_t i = 0; i < kOutputs; ++i) {
            made.push_back(GrownOutput(fixture, kOutputBytes, i));
        }
        return made;
    }();
    return outputs;
}

void BM_TwentyMplusOutputsOf2MB(benchmark::State& state)
{
    const std::vector<std::string>& outputs = Outputs();
    std::size_t bytes = 0;
    for (const std::string& output : outputs) {
        bytes += output.size();
    }
    for (auto _ : state) {
        for (const std::string& output : outputs) {
            TextStream in(output);
            StreamLineSource lines(in);
            ModelTable table = ReadMplusOutput(lines, "lca-2-classes.out");
            if (table.models.size() != 1) {
                state.SkipWithError("an output was not read");
                return;
            }
            benchmark::DoNotOptimize(table);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_TwentyMplusOutputsOf2MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

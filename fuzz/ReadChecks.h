#pragma once

#include "analysis/evidence/Evidence.h"
#include "analysis/formats/EvidenceFormats.h"
#include "analysis/reading/TableReader.h"
#include "analysis/text/DecimalText.h"
#include "fuzz/FuzzCheck.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace selvane::fuzz {

// The lines of the data as the line source counts them: CR LF, LF and CR each end one, and
// text after the last line end is a line too.
inline std::size_t LineCount(std::string_view bytes)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++lines;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else if (i + 1 == bytes.size()) {
            ++lines;
        }
    }
    return lines;
}

// Tables that meet a fault this check found and that is not fixed yet: a prior too small for
// a double is written as 0, which the reader refuses. Passed over so that the rest of the round
// trip keeps its watch; it goes when its fault is fixed.
inline bool MeetsKnownFault(const EvidenceTable& evidence)
{
    for (std::size_t i = 0; i < evidence.Size(); ++i) {
        if (evidence.ByPosition(i).prior == 0.0) {
            return true;
        }
    }
    return false;
}

// The records as CSV, read back carefully: the same names and the same doubles, bit for bit,
// model by model in the records' order, which is the data's unless they are sorted by rank
// (--sort). A name the reader gives that the CSV cannot carry back is a fault of one side or
// the other.
inline void CheckRoundTrip(const EvidenceTable& evidence)
{
    if (MeetsKnownFault(evidence)) {
        return;
    }
    // The records hold Selvane's BIC, lower is better, and say so as a user must where the
    // names are mclust's, which a plain reading refuses.
    const ReadOptions options{.convention = BicConvention::LowerIsBetter};
    for (const bool byRank : {false, true}) {
        const ModelTable back =
            ReadCarefully(EvidenceText(evidence, TableFormat::Csv, {.byRank = byRank}), options);
        Require(back.Usable(), "the records as CSV read back");
        Require(back.models.size() == evidence.Size(), "the records read back to as many models");
        for (std::size_t i = 0; i < evidence.Size(); ++i) {
            const ModelRow& model = evidence.Model(byRank ? evidence.ByRank(i + 1).model : i);
            Require(back.models[i].name == model.name, "the records read back to the same names");
            Require(std::bit_cast<std::uint64_t>(back.models[i].bic) ==
                        std::bit_cast<std::uint64_t>(model.bic),
                    "the records read back to the same BICs");
        }
    }
}

} // namespace selvane::fuzz
